/*
 * Serves the values of a LoadedFile to the expression language, reading them in place when they
 * are held in memory and otherwise caching each column read from the file.
 */
#include "core/analysis/LoadedParameters.h"

#include <algorithm>

namespace trendix {

// ListCount is capped at the sort order's length, so SortOrder(k) stays inside it for every k
// below ListCount.
TLoadedParameters::TLoadedParameters(const LoadedFile& file, const TextList& ParName, const IntArray& SortOrder,
                                     int32_t ListCount)
    : file_(file),
      parName_(ParName),
      sortOrder_(SortOrder),
      listCount_(std::min<int32_t>(ListCount, static_cast<int32_t>(SortOrder.size()))) {}

double TLoadedParameters::Value(int32_t column, int64_t k) {
  if (file_.InMemory()) return file_.Values.At(static_cast<size_t>(k), static_cast<size_t>(column));
  auto it = cache_.find(column);
  if (it == cache_.end()) {
    // The whole column of Records() values is read at once, so every later index of that column is
    // answered from the map.
    ReArray values(static_cast<size_t>(file_.Records()));
    ReadColumnOf(file_, column, values);
    it = cache_.emplace(column, std::move(values)).first;
  }
  return it->second[static_cast<size_t>(k)];
}

}  // namespace trendix
