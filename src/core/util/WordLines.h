#pragma once
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace trendix {

// The lines of a small text file of blank-separated words, `#` starting a
// comment: calls `line` with the 1-based line number and the words of every
// line that holds any.
inline void ForEachWordLine(const std::string& text,
                            const std::function<void(int number, const std::vector<std::string>& words)>& line) {
  std::istringstream in(text);
  std::string s;
  int number = 0;
  while (std::getline(in, s)) {
    ++number;
    const size_t hash = s.find('#');
    if (hash != std::string::npos) s.erase(hash);
    std::istringstream fields(s);
    std::vector<std::string> words;
    for (std::string w; fields >> w;) words.push_back(w);
    if (!words.empty()) line(number, words);
  }
}

// "found N field(s)" for the messages of such files.
inline std::string FieldCount(size_t n) { return "found " + std::to_string(n) + " field" + (n == 1 ? "" : "s"); }

}  // namespace trendix
