/*
 * Builds the catalogue's profiles: for each array key, in the given order, lists of column numbers
 * that run along one index while the other stays fixed. Each profile adds a display name, a stem
 * and its columns to three parallel Catalogue lists. ProfileCount is set to the total number of
 * profiles at the end.
 */
#include <string>

#include "core/results/CatalogueKeys.h"

namespace trendix {

namespace {

class ProfileSink {
 public:
  ProfileSink(const KeyLayout& key, const KeyParts& parts, Catalogue& c) : k_(key), p_(parts), c_(c) {}

  // Column of (i, k) inside the key: the first index runs fastest.
  int32_t Col(int64_t i, int64_t k) const {
    // For i 1..3 and k 1..2 with first 10, the entry (i 2, k 2) gives 10 + 1·3 + 1 = 14.
    const int64_t ni = int64_t{k_.ix.i2} - k_.ix.i1 + 1;
    return static_cast<int32_t>(k_.first + (k - k_.ix.k1) * ni + (i - k_.ix.i1));
  }

  void AlongFirst(int64_t k) {
    IntArray cols;
    for (int64_t i = k_.ix.i1; i <= k_.ix.i2; ++i) cols.push_back(Col(i, k));
    const std::string f = std::to_string(k);
    // The stem repeats the fixed index twice, e.g. prefix_2_2.
    Add(p_.prefix + "(" + p_.ownFirst + "," + f + ")", p_.prefix + "_" + f + "_" + f, std::move(cols));
  }

  void AlongSecond(int64_t i) {
    IntArray cols;
    for (int64_t k = k_.ix.k1; k <= k_.ix.k2; ++k) cols.push_back(Col(i, k));
    const std::string f = std::to_string(i);
    Add(p_.prefix + "(" + f + "," + p_.ownSecond + ")", p_.prefix + "_" + f + "_" + f, std::move(cols));
  }

  void Add(std::string name, std::string stem, IntArray cols) {
    c_.ProfileNames.push_back(std::move(name));
    c_.ProfileStems.push_back(std::move(stem));
    c_.ProfileCols.push_back(std::move(cols));
  }

 private:
  const KeyLayout& k_;
  const KeyParts& p_;
  Catalogue& c_;
};

}  // namespace

void BuildProfiles(const std::function<KeyLayout(int32_t)>& keyOf, const std::function<KeyParts(int32_t)>& partsOf,
                   const std::vector<int32_t>& order, Catalogue& c) {
  for (int32_t n : order) {
    const KeyLayout key = keyOf(n);
    const IndexStruct& x = key.ix;
    const int64_t di = int64_t{x.i2} - x.i1;
    const int64_t dk = int64_t{x.k2} - x.k1;
    // An array key spans more than two values of an index; a key with an
    // inverted range has no columns to show.
    if (!(di > 1 || dk > 1) || key.size == 0) continue;
    const KeyParts parts = partsOf(n);
    ProfileSink sink(key, parts, c);
    // A key without a comma yields one profile of di + 1 consecutive columns starting at first.
    if (!parts.hasComma) {
      IntArray cols;
      for (int64_t j = 0; j <= di; ++j) cols.push_back(static_cast<int32_t>(key.first + j));
      sink.Add(parts.text, parts.prefix, std::move(cols));
    } else if (di > 1 && dk > 1) {
      for (int64_t k = x.k1; k <= x.k2; ++k) sink.AlongFirst(k);
      for (int64_t i = x.i1; i <= x.i2; ++i) sink.AlongSecond(i);
    } else if (di == 1 && dk > 1) {
      sink.AlongSecond(x.i1);
      sink.AlongSecond(int64_t{x.i1} + 1);
    } else if (di > 1 && dk == 1) {
      sink.AlongFirst(x.k1);
      sink.AlongFirst(int64_t{x.k1} + 1);
    } else if (di == 0 && dk > 1) {
      sink.AlongSecond(x.i1);
    } else if (di > 1 && dk == 0) {
      sink.AlongFirst(x.k1);
    }
  }
  // The count is taken from the list size, so it also includes any profiles already in c before
  // this call.
  c.ProfileCount = static_cast<int32_t>(c.ProfileNames.size());
}

}  // namespace trendix
