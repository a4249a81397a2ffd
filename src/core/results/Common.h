#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace trendix {

using ReArray = std::vector<double>;
using IntArray = std::vector<int32_t>;
using Int2Array = std::vector<IntArray>;

// The raw text of one key as the file holds it (code page 1251 bytes): a file
// carries either 40-byte or 60-byte key texts; the other member stays empty.
struct StrType {
  std::string st40;
  std::string st60;
};

// First and last value of a key's first (i) and second (k) index.
struct IndexStruct {
  int32_t i1 = 0, i2 = 0, k1 = 0, k2 = 0;
};

struct ScaleStruct {
  double amp = 1.0;
  double base = 0.0;
};

// Records x columns of doubles in one contiguous row-major block. Rows may be
// wider than the visible columns (stride, first column offset) so a reader can
// land whole records - time included - in place and expose only the values.
class Re2Array {
 public:
  Re2Array() = default;
  Re2Array(size_t rows, size_t cols) { Resize(rows, cols); }

  // Uninitialised storage of rows x stride; visible columns are
  // offset .. offset + cols - 1 of each row.
  void Allocate(size_t rows, size_t cols, size_t stride, size_t offset);
  void Resize(size_t rows, size_t cols) { Allocate(rows, cols, cols, 0); }
  void Clear();

  size_t Rows() const { return rows_; }
  size_t Cols() const { return cols_; }
  size_t Stride() const { return stride_; }
  size_t Offset() const { return offset_; }
  bool Empty() const { return rows_ == 0 || cols_ == 0; }

  double& At(size_t r, size_t c) { return data_[r * stride_ + offset_ + c]; }
  double At(size_t r, size_t c) const { return data_[r * stride_ + offset_ + c]; }
  std::span<double> Row(size_t r) { return {data_.get() + r * stride_ + offset_, cols_}; }
  std::span<const double> Row(size_t r) const { return {data_.get() + r * stride_ + offset_, cols_}; }
  // A copy of one column.
  ReArray Column(size_t c) const;
  void CopyColumn(size_t c, std::span<double> out) const;

  // The whole block (rows x stride), for readers that fill records in place.
  double* Raw() { return data_.get(); }
  // Rows x stride doubles of storage.
  size_t Capacity() const { return rows_ * stride_; }
  const double* Raw() const { return data_.get(); }

 private:
  struct FreeBlock {
    void operator()(double* p) const;
  };
  std::unique_ptr<double[], FreeBlock> data_;
  size_t rows_ = 0, cols_ = 0, stride_ = 0, offset_ = 0;
};

// Progress position (0..100 of the whole bar); returning false asks the
// operation to stop.
using ProgressFn = std::function<bool(int position)>;

}  // namespace trendix
