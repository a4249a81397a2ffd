#pragma once
#include <memory>
#include <string>

#include "core/util/CheckedFile.h"

namespace trendix {

// Rewrites a file of the old segmented layout into the binary layout.
// outName is the target path; code is 0 on success. Read and write failures
// (an input cut before its end byte among them) throw FileError.
void ConvertOldFortran(const std::string& path, int w, const std::string& outName, int& code);
// The same into an open checked file (the caller commits it).
void ConvertOldFortran(const std::string& path, int w, CheckedFile& out);

// A converted copy that lives as long as this object: an unnamed file in the
// data file's directory (or the system temporary directory when that one is
// not writable), gone with the object, or with the process however it ends.
// Path() opens it again for reading ("/proc/self/fd/N").
class TempBinaryCopy {
 public:
  TempBinaryCopy(const std::string& oldLayoutPath, int w);
  ~TempBinaryCopy();
  TempBinaryCopy(const TempBinaryCopy&) = delete;
  TempBinaryCopy& operator=(const TempBinaryCopy&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::unique_ptr<CheckedFile> copy_;
  std::string path_;
};

}  // namespace trendix
