#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace trendix {

// Numbered failures on the road from a file name to loaded data.
enum ErrorCode : int {
  kOk = 0,
  kSelvarPathError = 1,
  kSelvarAccessError = 2,
  kSelvarReadError = 3,
  kDatPathError = 4,
  kDatAccessError = 5,
  kDatReadError = 6,
  kDatNilStrings = 7,
  kDatNoData = 8,
  kSelvarMissing = 99,
  kErrorOpenSelvar = 100,
  kErrorReadingSelvar = 101,
  kEndOfFileSelvar = 102,
  kFileTooBig = 103,
  kNoIntersection = 105,
  kTooManyParameters = 106,
  kStartTimesDiffer = 108,
  kWriteErrorBin = 110,
  kParameterOutOfRange = 111,
  kNoSuchParameter = 112,
  kOnlyOneRecord = 113,
  kOldFortranInSeek = 114,
  kEmptyFilename = 116,
  kNoValidLayout = 1000,
};

// The fixed English text of a code ("" for an unknown code).
std::string ErrorText(int code);

// A platform file error: carries the OS message and the path, as the
// application's default error handler shows it.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& path, const std::string& what)
      : std::runtime_error(what + ": " + path), path_(path) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A numbered failure travelling up from deep inside a reader.
class CodedError : public std::runtime_error {
 public:
  explicit CodedError(int code) : std::runtime_error(ErrorText(code)), code_(code) {}
  // The code's text followed by what exactly failed, e.g. the line of a table.
  CodedError(int code, const std::string& detail)
      : std::runtime_error(detail.empty() ? ErrorText(code) : ErrorText(code) + " (" + detail + ")"), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace trendix
