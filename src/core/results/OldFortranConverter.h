#pragma once
#include <string>

namespace trendix {

// Rewrites a file of the old segmented layout into the binary layout.
// outName is the target path; code is 0 on success. Read and write failures
// (an input cut before its end byte among them) throw FileError.
void ConvertOldFortran(const std::string& path, int w, const std::string& outName, int& code);

// A converted copy that lives as long as this object: a unique name in the
// data file's directory (or the system temporary directory when that one is
// not writable), removed by the destructor on every path.
class TempBinaryCopy {
 public:
  TempBinaryCopy(const std::string& oldLayoutPath, int w);
  ~TempBinaryCopy();
  TempBinaryCopy(const TempBinaryCopy&) = delete;
  TempBinaryCopy& operator=(const TempBinaryCopy&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace trendix
