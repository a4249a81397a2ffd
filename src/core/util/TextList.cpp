/*
 * Implements the growing side of TextList. Appending copies the bytes into chars_ and records each
 * string's end offset. Ends are kept as 32 bits until one passes narrowLimit_; PushEnd then moves
 * them all to 64 bits, once. While every string so far is empty no ends are kept, only the count.
 */
#include "core/util/TextList.h"

#include <limits>

namespace trendix {

void TextList::PushEnd(size_t end) {
  // This runs only while ends64_ is empty. Afterwards ends32_ stays empty, which is how End()
  // chooses between the two vectors.
  if (ends64_.empty() && end > narrowLimit_) {
    ends64_.assign(ends32_.begin(), ends32_.end());
    ends32_.clear();
    ends32_.shrink_to_fit();
  }
  if (ends64_.empty())
    ends32_.push_back(static_cast<uint32_t>(end));
  else
    ends64_.push_back(end);
}

void TextList::push_back(std::string_view s) {
  if (chars_.empty() && s.empty()) {
    // Still all empty: nothing but the count.
    ++count_;
    return;
  }
  // The first non-empty string back-fills zero ends: after three empty strings, pushing "ab" gives
  // ends 0,0,0,2.
  if (chars_.empty()) ends32_.assign(count_, 0);
  chars_.append(s);
  PushEnd(chars_.size());
  ++count_;
}

void TextList::AppendEmpty(size_t n) {
  // In a list that is still all empty, only the count grows.
  if (!chars_.empty())
    for (size_t i = 0; i < n; ++i) PushEnd(chars_.size());
  count_ += n;
}

void TextList::reserve(size_t count, size_t bytes) {
  chars_.reserve(bytes);
  // Picks the vector from the total bytes, matching the widening rule.
  if (bytes > narrowLimit_)
    ends64_.reserve(count);
  else
    ends32_.reserve(count);
}

void TextList::clear() {
  chars_.clear();
  ends32_.clear();
  ends64_.clear();
  count_ = 0;
}

void TextList::shrink_to_fit() {
  chars_.shrink_to_fit();
  ends32_.shrink_to_fit();
  ends64_.shrink_to_fit();
}

std::vector<std::string> TextList::Strings() const {
  std::vector<std::string> out;
  out.reserve(count_);
  for (std::string_view s : *this) out.emplace_back(s);
  return out;
}

}  // namespace trendix
