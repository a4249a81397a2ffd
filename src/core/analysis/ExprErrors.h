#pragma once
#include <stdexcept>
#include <string>

namespace trendix {

// Failures of the expression language. The console reports them as
// "Exception " + ClassName() + ": " + what().
class EExpressionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  virtual const char* ClassName() const = 0;
};

#define TRENDIX_EXPR_ERROR(Name, Text)                                \
  class Name : public EExpressionError {                              \
   public:                                                            \
    Name() : EExpressionError(Text) {}                                \
    explicit Name(const std::string& m) : EExpressionError(m) {}      \
    const char* ClassName() const override { return #Name; }          \
  };

// Syntax errors carry their own message with the 1-based position.
TRENDIX_EXPR_ERROR(ESyntaxError, "")
// Arithmetic faults, detected explicitly (no floating-point traps).
TRENDIX_EXPR_ERROR(EZeroDivide, "Floating point division by zero")
TRENDIX_EXPR_ERROR(EInvalidOp, "Invalid floating point operation")
TRENDIX_EXPR_ERROR(EOverflow, "Floating point overflow")
TRENDIX_EXPR_ERROR(EDivByZero, "Division by zero")
// An answer that is not a number ("True") where a series needs numbers.
TRENDIX_EXPR_ERROR(EConvertError, "")
// A time index outside the loaded records.
TRENDIX_EXPR_ERROR(ERangeError, "Range check error")

#undef TRENDIX_EXPR_ERROR

// "Exception ESyntaxError: Incorrect symbol at position 1"
inline std::string ExceptionLine(const EExpressionError& e) {
  return std::string("Exception ") + e.ClassName() + ": " + e.what();
}

}  // namespace trendix
