#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/TextList.h"

namespace trendix {

using ReArray = std::vector<double>;
using IntArray = std::vector<int32_t>;
using Int2Array = std::vector<IntArray>;

// The raw text of one key as the file holds it (code page 1251 bytes): a file
// carries either 40-byte or 60-byte key texts; the other member stays empty.
// A view into the file's key list, valid while the list is unchanged.
struct StrType {
  std::string_view st40;
  std::string_view st60;
};

// The key texts of a file (`KeyNames`), one StrType per key: the members are
// two text lists, so a key costs its bytes and an end offset rather than two
// string objects, and the member no key uses costs nothing.
class KeyTextList {
 public:
  size_t size() const { return st40_.size(); }
  bool empty() const { return st40_.empty(); }
  StrType operator[](size_t n) const { return {st40_[n], st60_[n]}; }
  StrType back() const { return (*this)[size() - 1]; }

  void push_back(std::string_view st40, std::string_view st60 = {}) {
    st40_.push_back(st40);
    st60_.push_back(st60);
  }
  // n keys with empty texts.
  void AppendEmpty(size_t n) {
    st40_.AppendEmpty(n);
    st60_.AppendEmpty(n);
  }
  // Room for `count` keys whose texts take `bytes` bytes in st40 (or st60).
  void reserve(size_t count, size_t bytes, bool st60 = false) {
    (st60 ? st60_ : st40_).reserve(count, bytes);
  }
  void clear() {
    st40_.clear();
    st60_.clear();
  }
  // Moves every text into the st60 member (a table whose names need the
  // 60-byte layout).
  void MoveToSt60() {
    std::swap(st40_, st60_);
  }
  friend bool operator==(const KeyTextList&, const KeyTextList&) = default;

 private:
  TextList st40_, st60_;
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
