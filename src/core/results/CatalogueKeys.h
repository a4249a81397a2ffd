#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/results/Catalogue.h"

namespace trendix {

// Where one key's columns lie in a record.
struct KeyLayout {
  IndexStruct ix;
  int64_t size = 0;   // (i2-i1+1)*(k2-k1+1), inverted ranges counting as empty
  int64_t first = 0;  // first column: the sizes of all keys before it
};

// The pieces of a key text that names and profiles are built from.
struct KeyParts {
  std::string text;       // the whole key text
  bool hasParen = false;
  bool hasComma = false;  // a "," after the "("
  std::string prefix;     // text up to "(" (the whole text without one)
  std::string ownOnly;    // one-index key: between "(" and the last character
  std::string ownFirst;   // two-index key: between "(" and ","
  std::string ownSecond;  // two-index key: after "," up to the last character
};

// Splits a key text whose last character takes `lastChar` bytes (one in
// code page 1251, up to four in UTF-8).
KeyParts SplitKeyText(const std::string& text, size_t lastChar = 1);
// The pieces of a code page 1251 key text, in UTF-8.
KeyParts KeyPartsUtf8(std::string_view raw);
// "_" for "(" and ",", no ")", the first "." made "_".
std::string StemOfName(const std::string& name);
// The key layouts of a stored header (keys 0-based), read from its index
// table as they are asked for: no array of layouts is built, and a key's
// first column is stored only when some key has other than one column.
// FileError when the keys need more columns than a record holds or the
// index table carries no ranges.
class KeyColumns {
 public:
  explicit KeyColumns(const LoadedFile& file);
  int32_t Count() const { return count_; }
  // Columns of all keys together.
  int64_t Total() const { return total_; }
  // Every key has exactly one column (key n is column n).
  bool Unit() const { return firsts_.empty(); }
  KeyLayout operator[](int32_t n) const;

 private:
  IndexStruct Ranges(int32_t n) const;
  static int64_t Size(const IndexStruct& x);
  int64_t First(int32_t n) const { return firsts_.empty() ? n : firsts_[static_cast<size_t>(n)]; }

  const IntArray* table_;
  int32_t count_ = 0, m_ = 0;
  int64_t total_ = 0;
  std::vector<int32_t> firsts_;
};

// Key layouts of a stored header as one array (same checks as KeyColumns).
std::vector<KeyLayout> KeyLayouts(const LoadedFile& file);
// Profiles of the array keys, taken in sorted key order.
void BuildProfiles(const std::function<KeyLayout(int32_t)>& keyOf, const std::function<KeyParts(int32_t)>& partsOf,
                   const std::vector<int32_t>& order, Catalogue& c);

}  // namespace trendix
