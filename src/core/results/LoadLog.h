#pragma once
#include <string>
#include <vector>

namespace trendix {

// The lines of the main window's log pane, kept in core so the load writes
// them exactly as the window shows them.
class LoadLog {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  // The layout word of a load: with exactly two lines it joins the second
  // line, otherwise it follows ">>" on a new line (so the words of a compare
  // share one line).
  void AddLayoutWord(const std::string& word) {
    if (lines_.size() == 2) {
      lines_.back() += word;
    } else {
      lines_.push_back(">>" + word);
    }
  }
  void Clear() { lines_.clear(); }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace trendix
