#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace trendix {

// A list of byte strings held back to back in one buffer with the end of
// each: a few bytes a string where a std::string takes 32 and, past 15
// bytes, a heap block of its own. Ends take 4 bytes each until the texts
// outgrow 4 GB, 8 bytes after. A list whose strings are all empty holds no
// ends at all. Items are read as views, valid until the list changes.
class TextList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;
    const_iterator(const TextList* list, size_t n) : list_(list), n_(n) {}
    std::string_view operator*() const { return (*list_)[n_]; }
    std::string_view operator[](difference_type d) const { return (*list_)[n_ + static_cast<size_t>(d)]; }
    const_iterator& operator++() { ++n_; return *this; }
    const_iterator operator++(int) { const_iterator t = *this; ++n_; return t; }
    const_iterator& operator--() { --n_; return *this; }
    const_iterator operator--(int) { const_iterator t = *this; --n_; return t; }
    const_iterator& operator+=(difference_type d) { n_ += static_cast<size_t>(d); return *this; }
    const_iterator& operator-=(difference_type d) { n_ -= static_cast<size_t>(d); return *this; }
    friend const_iterator operator+(const_iterator i, difference_type d) { return i += d; }
    friend const_iterator operator+(difference_type d, const_iterator i) { return i += d; }
    friend const_iterator operator-(const_iterator i, difference_type d) { return i -= d; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.n_) - static_cast<difference_type>(b.n_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.n_ == b.n_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.n_ <=> b.n_; }

   private:
    const TextList* list_ = nullptr;
    size_t n_ = 0;
  };
  using value_type = std::string_view;
  using iterator = const_iterator;

  TextList() = default;
  TextList(std::initializer_list<std::string_view> items) {
    for (std::string_view s : items) push_back(s);
  }
  // A list whose ends widen to 8 bytes past `narrowLimit` bytes instead of
  // 4 GB (so that the widening can be tried on small lists).
  static TextList WithNarrowLimit(size_t narrowLimit) {
    TextList t;
    t.narrowLimit_ = narrowLimit;
    return t;
  }

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string_view operator[](size_t n) const {
    if (chars_.empty()) return {};
    const size_t b = n == 0 ? 0 : End(n - 1);
    return std::string_view(chars_).substr(b, End(n) - b);
  }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[count_ - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, count_}; }

  void push_back(std::string_view s);
  // n empty strings.
  void AppendEmpty(size_t n);
  // Room for `count` strings of `bytes` bytes together.
  void reserve(size_t count, size_t bytes);
  void clear();
  void shrink_to_fit();
  // Total bytes of the strings.
  size_t Bytes() const { return chars_.size(); }
  // A copy as separate strings (for comparisons in tests and rare callers).
  std::vector<std::string> Strings() const;

  friend bool operator==(const TextList& a, const TextList& b) {
    if (a.count_ != b.count_ || a.chars_ != b.chars_) return false;
    for (size_t n = 0; n < a.count_ && !a.chars_.empty(); ++n)
      if (a.End(n) != b.End(n)) return false;
    return true;
  }

 private:
  size_t End(size_t n) const { return ends64_.empty() ? ends32_[n] : static_cast<size_t>(ends64_[n]); }
  void PushEnd(size_t end);

  std::string chars_;
  std::vector<uint32_t> ends32_;  // while the texts fit in 4 GB
  std::vector<uint64_t> ends64_;  // after
  size_t count_ = 0;
  size_t narrowLimit_ = UINT32_MAX;
};

}  // namespace trendix
