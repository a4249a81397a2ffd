#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/results/LoadedFile.h"
#include "core/results/SelvarWriter.h"

namespace trendix::test {

// A fresh directory removed with everything in it when the test ends.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  const std::filesystem::path& Dir() const { return dir_; }
  std::vector<std::string> Files() const;

 private:
  std::filesystem::path dir_;
};

// Keys of a small model: two scalars, a one-index and a two-index key.
std::vector<KeySpec> SmallModelKeys();

// Value of column c at record r in the files of MakeFile: distinct per
// column and record, exactly representable.
double CellValue(int64_t r, int c);
double RecordTime(int64_t r);

// Writes a file of the given keys with `records` records of CellValue.
std::string MakeFile(const TempDir& dir, const std::string& name, SelvarLayout layout, int markerWidth = 4,
                     int64_t records = 5, std::vector<KeySpec> keys = SmallModelKeys(), int intsPerKey = 6);

// A file loaded as the viewer loads it (header stored); expects code 0.
LoadedFile Load(const std::string& path, bool seek = false);

// Raw bytes of a file / a file made of raw bytes.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// The one tolerance used to compare reals that went through arithmetic.
inline ::testing::AssertionResult Near(double expected, double actual, double rel = 1e-12) {
  const double tol = rel * std::max(1.0, std::fabs(expected));
  if (std::fabs(expected - actual) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << expected << " but got " << actual << " (tolerance " << tol
                                       << ")";
}

}  // namespace trendix::test
