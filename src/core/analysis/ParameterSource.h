#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace trendix {

// What the expression language reads of the open file: the names searched
// in alphabetical order and the value of a column at a time index.
class TParameterSource {
 public:
  virtual ~TParameterSource() = default;
  // Number of list positions searched (ListCount).
  virtual int32_t ListCount() const = 0;
  // Column at list position k (SortOrder1[k]).
  virtual int32_t SortOrder(int32_t k) const = 0;
  // Display name of a column (ParName1[column]).
  virtual std::string_view ParName(int32_t column) const = 0;
  // Number of time points (records of file 1).
  virtual int64_t TimeCount() const = 0;
  // Value of a column at time index k, 0 <= k < TimeCount().
  virtual double Value(int32_t column, int64_t k) = 0;
};

}  // namespace trendix
