#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/analysis/ParameterSource.h"
#include "core/results/Common.h"
#include "core/results/LoadedFile.h"

namespace trendix {

// The parameters of a loaded file for the expression language. Values held
// in memory are read in place; in seek mode a column is read from the file
// the first time an expression names it and kept for the life of this
// object, so a series evaluation reads each named column once.
class TLoadedParameters : public TParameterSource {
 public:
  TLoadedParameters(const LoadedFile& file, const TextList& ParName, const IntArray& SortOrder, int32_t ListCount);

  int32_t ListCount() const override { return listCount_; }
  int32_t SortOrder(int32_t k) const override { return sortOrder_[static_cast<size_t>(k)]; }
  std::string_view ParName(int32_t column) const override { return parName_[static_cast<size_t>(column)]; }
  int64_t TimeCount() const override { return file_.Records(); }
  double Value(int32_t column, int64_t k) override;

  // Columns read from the file so far (seek mode).
  size_t CachedColumns() const { return cache_.size(); }

 private:
  const LoadedFile& file_;
  const TextList& parName_;
  const IntArray& sortOrder_;
  int32_t listCount_;
  std::map<int32_t, ReArray> cache_;
};

}  // namespace trendix
