#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/analysis/LexicalAnalyzer.h"
#include "core/analysis/ParameterSource.h"
#include "core/results/Common.h"

namespace trendix {

// One step of an expression translated for repeated evaluation: operands
// are pushed, operators pop their operands in the order the text evaluates
// them, so the same faults arise in the same order as evaluating the text.
struct TExprStep {
  enum Kind : uint8_t { Number, Parameter, Unary, Binary, Function, Compare };
  Kind kind = Number;
  TLexemeType op = ltEnd;
  int32_t column = 0;
  long double number = 0;
};

// The names of a parameter source sorted once, for the prefix search of
// FindParameter without a scan per name: Find(name) is the first list
// position whose name begins with `name` (case-sensitive), or -1. Answers
// are remembered, so a name used many times costs one search. It refers to
// the source's names, which must not change while it is used: the
// evaluator resets it at the start of every evaluation.
class ParameterNameIndex {
 public:
  // Forgets everything; the first Find() indexes `params` (none: -1).
  void Reset(const TParameterSource* params);
  void Build(const TParameterSource& params);
  int32_t Find(const std::string& name) const;

 private:
  void Index() const;

  const TParameterSource* source_ = nullptr;
  mutable bool built_ = false;
  mutable std::vector<std::pair<std::string_view, int32_t>> sorted_;
  mutable std::unordered_map<std::string, int32_t> memo_;
};

// EvaluateSeries stopped on request (SeriesProgress returned false).
struct SeriesStopped {};

// The expression language over the parameters of file 1. Evaluation state
// (the time index, the series flag, the parameter source) is this object's,
// so two evaluators never disturb each other.
class TExpressionEvaluator {
 public:
  explicit TExpressionEvaluator(TParameterSource* Source = nullptr) : source_(Source) {}

  void SetSource(TParameterSource* Source) { source_ = Source; }
  TParameterSource* Source() const { return source_; }

  // Time index at which parameter names are evaluated.
  int32_t EvalTimeIndex = 0;
  // Set when the last tokenized text named a parameter by a bracketed name.
  bool ExprSeriesFlag = false;
  // Told 0..100 as EvaluateSeries goes; returning false stops it with
  // SeriesStopped. Empty: not told.
  ProgressFn SeriesProgress;

  // Tokenizes and evaluates one statement: a number in the general format,
  // or "True"/"False" for a comparison. Throws ESyntaxError or an
  // arithmetic error (EZeroDivide, EInvalidOp, EOverflow, EDivByZero).
  std::string EvaluateExpression(const std::string& Expr);

  // The expression at every time index 0 .. TimeCount-1, each answer read
  // back as a number as the console does. The text is tokenized once; the
  // results and the first failure equal those of evaluating the text anew
  // at every point. EvalTimeIndex is left at the last index evaluated.
  ReArray EvaluateSeries(const std::string& Expr);
  // The same by tokenizing and evaluating the text at every point.
  ReArray EvaluateSeriesRetokenizing(const std::string& Expr);

 private:
  std::string EvaluateOnce(const std::string& Expr);

  TParameterSource* source_;
  // Names indexed once per evaluation (a series included), on first use.
  ParameterNameIndex names_;
};

// Prefix search of a name over the list positions Pos .. ListCount-1 in
// the given order: Pos becomes the first position whose column's name
// begins with Name (case-sensitive), or -1.
void FindParameter(const std::string& Name, int32_t& Pos, const TParameterSource& Params);
void FindParameter(const std::string& Name, int32_t& Pos, int32_t ListCount, std::span<const int32_t> Order,
                   std::span<const std::string> Names);

// The general number format of an extended real (15 significant digits).
std::string FormatGeneralExtended(long double x);
// An answer text read as a number; EConvertError for "True"/"False" and
// any other text that is not a number.
double AnswerValue(const std::string& answer);
// The same for the answer of a value: AnswerValue(FormatGeneralExtended(x))
// without making the text.
double AnswerValueOf(long double x);

}  // namespace trendix
