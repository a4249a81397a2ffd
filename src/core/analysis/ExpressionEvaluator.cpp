#include "core/analysis/ExpressionEvaluator.h"

#include <algorithm>
#include <climits>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/analysis/ExprArithmetic.h"
#include "core/analysis/ExprErrors.h"

namespace trendix {

namespace {

std::string At(int32_t pos) { return " at position " + std::to_string(pos); }

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The recursive descent over the token list, evaluating as it goes (so an
// arithmetic fault arises before a syntax error further right, as when the
// text is evaluated directly). When `code` is given it also records the
// steps that repeat the evaluation at other time indices.
class Parser {
 public:
  Parser(TLexicalAnalyzer& lex, TParameterSource* source, const ParameterNameIndex* names, int32_t timeIndex,
         std::vector<TExprStep>* code)
      : lex_(lex), source_(source), names_(names), timeIndex_(timeIndex), code_(code) {}

  std::string Statement() {
    const long double a = Expression();
    std::string result;
    const TLexemeType op = lex_.Lexeme().LexemeType;
    if (op <= ltNotEqual) {
      lex_.Next();
      const long double b = Expression();
      Emit({TExprStep::Compare, op});
      result = expr::Compare(op, a, b) ? "True" : "False";
    } else {
      result = FormatGeneralExtended(a);
    }
    if (lex_.Lexeme().LexemeType != ltEnd)
      throw ESyntaxError("Unacceptable lexeme" + At(lex_.Lexeme().Pos));
    return result;
  }

 private:
  void Emit(TExprStep step) {
    if (code_) code_->push_back(step);
  }

  long double Expression() {
    long double a = Term();
    for (;;) {
      const TLexemeType op = lex_.Lexeme().LexemeType;
      if (op < ltPlus || op > ltXor) return a;
      lex_.Next();
      const long double b = Term();
      Emit({TExprStep::Binary, op});
      a = expr::Binary(op, a, b);
    }
  }

  long double Term() {
    long double a = Factor();
    for (;;) {
      const TLexemeType op = lex_.Lexeme().LexemeType;
      if (op < ltAsterisk || op > ltAnd) return a;
      lex_.Next();
      const long double b = Factor();
      Emit({TExprStep::Binary, op});
      a = expr::Binary(op, a, b);
    }
  }

  // Every nesting (brackets, signs, powers) passes through here: a text
  // nested deeper than any formula would be is refused before the descent
  // runs out of stack.
  long double Factor() {
    if (depth_ >= kMaxDepth) throw ESyntaxError("Expression too deeply nested" + At(lex_.Lexeme().Pos));
    ++depth_;
    const long double r = FactorBody();
    --depth_;
    return r;
  }

  long double FactorBody() {
    const TLexemeType op = lex_.Lexeme().LexemeType;
    if (op == ltPlus || op == ltMinus || op == ltNot) {
      lex_.Next();
      const long double a = Factor();
      if (op != ltPlus) Emit({TExprStep::Unary, op});
      return expr::Unary(op, a);
    }
    const long double a = Primary();
    if (lex_.Lexeme().LexemeType != ltCap) return a;
    lex_.Next();
    const long double b = Factor();
    Emit({TExprStep::Binary, ltCap});
    return expr::Power(a, b);
  }

  long double Primary() {
    const TLexeme& t = lex_.Lexeme();
    switch (t.LexemeType) {
      case ltLeftBracket: {
        lex_.Next();
        const long double a = Expression();
        ExpectRight();
        return a;
      }
      case ltSin:
      case ltCos:
      case ltLn:
      case ltExp: {
        const TLexemeType f = t.LexemeType;
        lex_.Next();
        if (lex_.Lexeme().LexemeType != ltLeftBracket)
          throw ESyntaxError("Expected \"(\"" + At(lex_.Lexeme().Pos));
        lex_.Next();
        const long double a = Expression();
        ExpectRight();
        Emit({TExprStep::Function, f});
        return expr::Function(f, a);
      }
      case ltIdentifier: {
        const long double v = Identifier(t);
        lex_.Next();
        return v;
      }
      case ltNumber: {
        const long double v = expr::NumberValue(t.Lexeme);
        Emit({TExprStep::Number, ltNumber, 0, v});
        lex_.Next();
        return v;
      }
      default: throw ESyntaxError("Incorrect symbol" + At(t.Pos));
    }
  }

  void ExpectRight() {
    if (lex_.Lexeme().LexemeType != ltRightBracket)
      throw ESyntaxError("Expected \")\"" + At(lex_.Lexeme().Pos));
    lex_.Next();
  }

  long double Identifier(const TLexeme& t) {
    int32_t k = 0;
    if (source_ && names_)
      k = names_->Find(UpperAscii(t.Lexeme));
    else if (source_)
      FindParameter(UpperAscii(t.Lexeme), k, *source_);
    else
      k = -1;
    if (k < 0) throw ESyntaxError("Undeclared variable " + t.Lexeme + At(t.Pos));
    const int32_t column = source_->SortOrder(k);
    Emit({TExprStep::Parameter, ltIdentifier, column});
    if (timeIndex_ < 0 || timeIndex_ >= source_->TimeCount()) throw ERangeError();
    return source_->Value(column, timeIndex_);
  }

  static constexpr int kMaxDepth = 1000;
  TLexicalAnalyzer& lex_;
  TParameterSource* source_;
  const ParameterNameIndex* names_;
  int32_t timeIndex_;
  std::vector<TExprStep>* code_;
  int depth_ = 0;
};

// Significant digits and decimal exponent of x rounded to 15 digits.
struct Digits15 {
  char text[48];  // d.dddddddddddddde+XX
  size_t length = 0;
};

Digits15 Scientific15(long double x) {
  Digits15 d;
  const auto r = std::to_chars(d.text, d.text + sizeof d.text, std::fabs(x), std::chars_format::scientific, 14);
  d.length = static_cast<size_t>(r.ptr - d.text);
  return d;
}

// The exact route: the 15-digit decimal of x converted to the nearest double.
double ReadBackSlow(long double x) {
  const Digits15 d = Scientific15(x);
  double v = 0;
  const auto r = std::from_chars(d.text, d.text + d.length, v);
  if (r.ec == std::errc::result_out_of_range) {
    long double wide = 0;
    std::from_chars(d.text, d.text + d.length, wide);
    if (wide > std::numeric_limits<double>::max()) throw EOverflow();
    v = static_cast<double>(wide);
  }
  return x < 0 ? -v : v;
}

// Powers of ten exact in an extended real (5^27 < 2^64).
const long double* ExactPowers() {
  static const auto table = [] {
    std::array<long double, 28> t{};
    t[0] = 1;
    for (size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
  }();
  return table.data();
}

}  // namespace

double AnswerValueOf(long double x) {
  if (x == 0) return 0;
  // A parameter may hold an infinity or a NaN: their answers "INF" and
  // "NAN" are read back as the text would be.
  if (!std::isfinite(x)) return AnswerValue(FormatGeneralExtended(x));
  const long double a = std::fabs(x);
  // Fast route for the usual magnitudes: the 15-digit mantissa m from one
  // scaling by an exact power of ten, then m * 10^q with |q| <= 22, which
  // a double computes correctly rounded (m < 2^53, 10^|q| exact). Values
  // whose scaled fraction lies near a half go the exact route, since the
  // one rounding of the scaling could decide their 15th digit.
  // Decimal exponent estimated from the binary one (off by at most one;
  // the scaling below corrects it).
  int e = static_cast<int>(std::floor(std::ilogb(a) * 0.30102999566398120L));
  if (e >= -8 && e <= 36) {
    const long double* p = ExactPowers();
    for (int attempt = 0; attempt < 3; ++attempt) {
      const int n = 14 - e;
      const long double y = n >= 0 ? a * p[n] : a / p[-n];
      if (y < 1e14L) {
        --e;
        continue;
      }
      if (y >= 1e15L) {
        ++e;
        continue;
      }
      const long double whole = std::floor(y);
      const long double frac = y - whole;
      if (std::fabs(frac - 0.5L) < 1e-3L) break;
      double m = static_cast<double>(whole) + (frac > 0.5L ? 1.0 : 0.0);
      int q = e - 14;
      if (m >= 1e15) {
        m = 1e14;
        ++q;
      }
      if (q < -22 || q > 22) break;
      static const double kTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
      const double v = q >= 0 ? m * kTen[q] : m / kTen[-q];
      return x < 0 ? -v : v;
    }
  }
  return ReadBackSlow(x);
}

namespace {

std::string NotANumber(bool value) {
  return std::string("'") + (value ? "True" : "False") + "' is not a valid floating point value";
}

// Runs the recorded steps at one time index.
double RunSteps(const std::vector<TExprStep>& code, TParameterSource* source, int32_t k,
                std::vector<long double>& stack) {
  size_t top = 0;
  bool comparison = false, truth = false;
  for (const TExprStep& s : code) {
    switch (s.kind) {
      case TExprStep::Number: stack[top++] = s.number; break;
      case TExprStep::Parameter: stack[top++] = source->Value(s.column, k); break;
      case TExprStep::Unary: stack[top - 1] = expr::Unary(s.op, stack[top - 1]); break;
      case TExprStep::Function: stack[top - 1] = expr::Function(s.op, stack[top - 1]); break;
      case TExprStep::Binary:
        --top;
        stack[top - 1] = expr::Binary(s.op, stack[top - 1], stack[top]);
        break;
      case TExprStep::Compare:
        --top;
        comparison = true;
        truth = expr::Compare(s.op, stack[top - 1], stack[top]);
        break;
    }
  }
  if (comparison) throw EConvertError(NotANumber(truth));
  return AnswerValueOf(stack[0]);
}

}  // namespace

std::string FormatGeneralExtended(long double x) {
  if (x == 0) return "0";
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  const Digits15 d = Scientific15(x);
  std::string digits;
  size_t i = 0;
  for (; i < d.length && d.text[i] != 'e'; ++i)
    if (d.text[i] != '.') digits += d.text[i];
  int exponent = 0;
  std::from_chars(d.text + i + 1 + (d.text[i + 1] == '+'), d.text + d.length, exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = x < 0 ? "-" : "";
  const int n = static_cast<int>(digits.size());
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    } else if (n <= exponent + 1) {
      out += digits;
      out.append(static_cast<size_t>(exponent + 1 - n), '0');
    } else {
      out += digits.substr(0, static_cast<size_t>(exponent + 1));
      out += '.';
      out += digits.substr(static_cast<size_t>(exponent + 1));
    }
    return out;
  }
  out += digits[0];
  if (n > 1) {
    out += '.';
    out.append(digits, 1);
  }
  out += 'E';
  out += std::to_string(exponent);
  return out;
}

double AnswerValue(const std::string& answer) {
  if (answer == "True" || answer == "False") throw EConvertError(NotANumber(answer == "True"));
  const char* first = answer.data();
  const char* end = first + answer.size();
  long double wide = 0;
  const auto r = std::from_chars(first, end, wide);
  if (r.ec != std::errc() || r.ptr != end)
    throw EConvertError("'" + answer + "' is not a valid floating point value");
  if (std::fabs(wide) > std::numeric_limits<double>::max()) throw EOverflow();
  double v = 0;
  const auto q = std::from_chars(first, end, v);
  return q.ec == std::errc() ? v : static_cast<double>(wide);
}

void FindParameter(const std::string& Name, int32_t& Pos, int32_t ListCount, std::span<const int32_t> Order,
                   std::span<const std::string> Names) {
  const int32_t last = std::min<int32_t>(ListCount, static_cast<int32_t>(Order.size()));
  for (int32_t k = std::max(Pos, 0); k < last; ++k) {
    const int32_t column = Order[static_cast<size_t>(k)];
    if (column < 0 || static_cast<size_t>(column) >= Names.size()) continue;
    if (Names[static_cast<size_t>(column)].compare(0, Name.size(), Name) == 0) {
      Pos = k;
      return;
    }
  }
  Pos = -1;
}

void ParameterNameIndex::Reset(const TParameterSource* params) {
  source_ = params;
  built_ = false;
  sorted_.clear();
  memo_.clear();
}

void ParameterNameIndex::Build(const TParameterSource& params) {
  Reset(&params);
  Index();
}

void ParameterNameIndex::Index() const {
  built_ = true;
  const TParameterSource& params = *source_;
  const int32_t n = params.ListCount();
  sorted_.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int32_t k = 0; k < n; ++k) sorted_.push_back({params.ParName(params.SortOrder(k)), k});
  std::sort(sorted_.begin(), sorted_.end());
}

int32_t ParameterNameIndex::Find(const std::string& name) const {
  if (!source_) return -1;
  if (!built_) Index();
  if (auto it = memo_.find(name); it != memo_.end()) return it->second;
  // Every name that begins with `name` follows it in byte order; the
  // earliest list position among them is the one a scan would meet first.
  int32_t best = -1;
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::pair<std::string_view, int32_t>{name, INT32_MIN});
  for (; it != sorted_.end() && it->first.starts_with(name); ++it)
    if (best < 0 || it->second < best) best = it->second;
  memo_.emplace(name, best);
  return best;
}

void FindParameter(const std::string& Name, int32_t& Pos, const TParameterSource& Params) {
  for (int32_t k = std::max(Pos, 0); k < Params.ListCount(); ++k) {
    if (Params.ParName(Params.SortOrder(k)).compare(0, Name.size(), Name) == 0) {
      Pos = k;
      return;
    }
  }
  Pos = -1;
}

std::string TExpressionEvaluator::EvaluateExpression(const std::string& Expr) {
  names_.Reset(source_);
  return EvaluateOnce(Expr);
}

std::string TExpressionEvaluator::EvaluateOnce(const std::string& Expr) {
  TLexicalAnalyzer lex(Expr);
  if (lex.SeriesFlag()) ExprSeriesFlag = true;
  Parser parser(lex, source_, &names_, EvalTimeIndex, nullptr);
  return parser.Statement();
}

ReArray TExpressionEvaluator::EvaluateSeries(const std::string& Expr) {
  const int64_t count = source_ ? source_->TimeCount() : 0;
  if (count > std::numeric_limits<int32_t>::max()) throw ERangeError();
  ReArray v(static_cast<size_t>(count));
  if (count == 0) return v;
  // The first point is evaluated from the text itself, which checks the
  // syntax in the same order as every later evaluation would, and records
  // the steps that repeat it at the other points.
  EvalTimeIndex = 0;
  TLexicalAnalyzer lex(Expr);
  if (lex.SeriesFlag()) ExprSeriesFlag = true;
  std::vector<TExprStep> code;
  names_.Reset(source_);
  Parser parser(lex, source_, &names_, 0, &code);
  v[0] = AnswerValue(parser.Statement());
  std::vector<long double> stack(code.size() + 1);
  // Progress is told every 1/100 of the points (and at most every 65536).
  const int32_t step = static_cast<int32_t>(std::clamp<int64_t>(count / 100, 1, 65536));
  for (int32_t k = 1; k < count; ++k) {
    EvalTimeIndex = k;
    v[static_cast<size_t>(k)] = RunSteps(code, source_, k, stack);
    if (SeriesProgress && k % step == 0 && !SeriesProgress(static_cast<int>(int64_t{k} * 100 / count)))
      throw SeriesStopped{};
  }
  return v;
}

ReArray TExpressionEvaluator::EvaluateSeriesRetokenizing(const std::string& Expr) {
  const int64_t count = source_ ? source_->TimeCount() : 0;
  if (count > std::numeric_limits<int32_t>::max()) throw ERangeError();
  ReArray v(static_cast<size_t>(count));
  names_.Reset(source_);
  for (int32_t k = 0; k < count; ++k) {
    EvalTimeIndex = k;
    v[static_cast<size_t>(k)] = AnswerValue(EvaluateOnce(Expr));
  }
  return v;
}

}  // namespace trendix
