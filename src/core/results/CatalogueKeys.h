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
// Key layouts of a stored header; FileError when the keys need more columns
// than a record holds or the index table carries no ranges.
std::vector<KeyLayout> KeyLayouts(const LoadedFile& file);
// Key positions (0-based) in ascending ordinal order of their raw texts,
// equal texts in file order.
std::vector<int32_t> SortedKeys(const std::vector<std::string_view>& rawTexts);
// Profiles of the array keys, taken in sorted key order.
void BuildProfiles(const std::vector<KeyLayout>& keys, const std::function<KeyParts(int32_t)>& partsOf,
                   const std::vector<int32_t>& order, Catalogue& c);

}  // namespace trendix
