#include "core/results/Common.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace trendix {

void Re2Array::FreeBlock::operator()(double* p) const { std::free(p); }

namespace {

// Uninitialised: the reader overwrites every byte, so zeroing a gigabyte
// first would only cost a pass. (Huge pages were tried: the kernel's
// compaction stalls made large loads several times slower.)
double* AllocateBlock(size_t count) {
  void* p = std::malloc(count * sizeof(double));
  if (!p) throw std::bad_alloc();
  return static_cast<double*>(p);
}

}  // namespace

void Re2Array::Allocate(size_t rows, size_t cols, size_t stride, size_t offset) {
  data_.reset();
  rows_ = cols_ = stride_ = offset_ = 0;
  if (rows > 0 && stride > 0) data_.reset(AllocateBlock(rows * stride));
  rows_ = rows;
  cols_ = cols;
  stride_ = stride;
  offset_ = offset;
}

void Re2Array::Clear() { Allocate(0, 0, 0, 0); }

ReArray Re2Array::Column(size_t c) const {
  ReArray out(rows_);
  CopyColumn(c, out);
  return out;
}

void Re2Array::CopyColumn(size_t c, std::span<double> out) const {
  const size_t n = std::min(out.size(), rows_);
  const double* p = data_.get() + offset_ + c;
  for (size_t r = 0; r < n; ++r) out[r] = p[r * stride_];
}

}  // namespace trendix
