#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "core/analysis/ExprErrors.h"
#include "core/analysis/Console.h"
#include "core/analysis/ExpressionEvaluator.h"
#include "core/analysis/LexicalAnalyzer.h"

namespace trendix {
namespace {

// A small in-memory parameter list: names in column order, the
// alphabetical order, and values[k][column].
class FakeParameters : public TParameterSource {
 public:
  FakeParameters(std::vector<std::string> names, std::vector<std::vector<double>> values)
      : names_(std::move(names)), values_(std::move(values)) {
    for (int32_t c = 0; c < static_cast<int32_t>(names_.size()); ++c) order_.push_back(c);
    std::sort(order_.begin(), order_.end(), [&](int a, int b) { return names_[a] < names_[b]; });
  }
  int32_t ListCount() const override { return static_cast<int32_t>(order_.size()); }
  int32_t SortOrder(int32_t k) const override { return order_[static_cast<size_t>(k)]; }
  std::string_view ParName(int32_t c) const override { return names_[static_cast<size_t>(c)]; }
  int64_t TimeCount() const override { return static_cast<int64_t>(values_.size()); }
  double Value(int32_t c, int64_t k) override {
    ++reads;
    return values_[static_cast<size_t>(k)][static_cast<size_t>(c)];
  }
  int reads = 0;

 private:
  std::vector<std::string> names_;
  std::vector<std::vector<double>> values_;
  std::vector<int32_t> order_;
};

// Columns: P10, P1, TW(1,2), T.CH6(1), NF(1). TW(1,2) passes through zero
// at k = 2; NF(1) holds what a diverged run writes: an infinity at k = 1.
FakeParameters Model() {
  const double nf[] = {0.5, INFINITY, -INFINITY, 2, NAN};
  std::vector<std::vector<double>> v;
  for (int k = 0; k < 5; ++k) v.push_back({100.0 + k, 1.5 + k, 2.0 * (k - 2), 0.25 * k, nf[k]});
  return FakeParameters({"P10", "P1", "TW(1,2)", "T.CH6(1)", "NF(1)"}, v);
}

// The answer text, or "Exception <class>: <message>".
std::string Answer(TExpressionEvaluator& ev, const std::string& text) {
  try {
    return ev.EvaluateExpression(text);
  } catch (const EExpressionError& e) {
    return ExceptionLine(e);
  }
}

std::string Syntax(const std::string& m) { return "Exception ESyntaxError: " + m; }
const std::string kZeroDivide = "Exception EZeroDivide: Floating point division by zero";
const std::string kInvalidOp = "Exception EInvalidOp: Invalid floating point operation";
const std::string kOverflow = "Exception EOverflow: Floating point overflow";
const std::string kDivByZero = "Exception EDivByZero: Division by zero";

TEST(Expression, EdgeCaseTable) {
  struct Case {
    std::string text, answer;
  } cases[] = {
      // Precedence and associativity.
      {"2+3*4", "14"},
      {"(2+3)*4", "20"},
      {"2^3^2", "512"},
      {"-2^2", "-4"},
      {"2^-1", "0.5"},
      {"--3", "3"},
      {"+-+3", "-3"},
      {"10-4-3", "3"},
      {"64/4/2", "8"},
      // Integer operators truncate toward zero.
      {"7 div 2", "3"},
      {"-7 div 2", "-3"},
      {"7.9 div 2.9", "3"},
      {"-7 mod 2", "-1"},
      {"7 mod -2", "1"},
      {"not 0", "-1"},
      {"not 5", "-6"},
      {"6 and 3", "2"},
      {"5 xor 1", "4"},
      {"5 or 2", "7"},
      {"1 + 6 and 3", "3"},
      {"-9223372036854775808 div -1", "9.22337203685478E18"},
      {"-9223372036854775808 mod -1", "0"},
      // Comparisons answer in words; equality is exact.
      {"1 < 2", "True"},
      {"1 = 1", "True"},
      {"0.1 + 0.2 = 0.3", "True"},  // in extended precision
      {"1 = 1.0000000001", "False"},
      {"1 <> 1", "False"},
      {"2 >= 2", "True"},
      {"2 <= 1", "False"},
      {"3 > 2", "True"},
      {"1 < 2 < 3", Syntax("Unacceptable lexeme at position 7")},
      // Comments and blanks.
      {"2 {note} + 2", "4"},
      {"\t2\r\n*{}3", "6"},
      {"2 {note", Syntax("Not completed comment")},
      // Numbers.
      {"3.", Syntax("Incorrect symbol at position 2")},
      {"1e", Syntax("Unacceptable lexeme at position 2")},
      {"1.5e+2", "150"},
      {"2E-3", "0.002"},
      {"1/3", "0.333333333333333"},
      {"0.1+0.2", "0.3"},
      {"2^70", "1.18059162071741E21"},
      {"0.00001", "0.00001"},
      {"1e-6", "1E-6"},
      {"1e15", "1E15"},
      {"1e-5000", "0"},
      {"1e5000", kOverflow},
      // Functions.
      {"sin(0)+cos(0)", "1"},
      {"SIN(0)", "0"},
      {"ln(exp(2))", "2"},
      {"sin 1", Syntax("Expected \"(\" at position 5")},
      {"sin(1", Syntax("Expected \")\" at position 6")},
      {"(1", Syntax("Expected \")\" at position 3")},
      // Operands missing or foreign characters.
      {"", Syntax("Incorrect symbol at position 1")},
      {"   ", Syntax("Incorrect symbol at position 4")},
      {"2 +", Syntax("Incorrect symbol at position 4")},
      {"2 # 3", Syntax("Incorrect symbol at position 3")},
      {"\xC3\xA4", Syntax("Incorrect symbol at position 1")},
      // Positions count characters, not bytes.
      {"{\xC3\xA4} x", Syntax("Undeclared variable x at position 5")},
      // Names.
      {"x", Syntax("Undeclared variable x at position 1")},
      {"sin(TW(1,2))", Syntax("Undeclared variable TW(1,2)) at position 5")},
      {"sin( TW(1,2) )", "0.756802495307928"},
      {"p1", "1.5"},
      {"p10", "100"},
      {"t.ch6(1) + tw(1,2) ", "-4"},
      {"P1 < P10", "True"},
      // Power rule.
      {"0^0", "1"},
      {"(-2)^3", "-8"},
      {"(-2)^-2", "0.25"},
      {"4^0.5", "2"},
      {"0^0.5", "0"},
      {"0^-0.5", "0"},
      {"1^2147483648", "1"},
      // Arithmetic faults.
      {"1/0", kZeroDivide},
      {"-1/0", kZeroDivide},
      {"0/0", kInvalidOp},
      {"0^-1", kZeroDivide},
      {"ln(0)", kZeroDivide},
      {"ln(-1)", kInvalidOp},
      {"(-2)^0.5", kInvalidOp},
      {"(-1)^2147483648", kInvalidOp},
      {"1e19 div 1", kInvalidOp},
      {"1 or -1e19", kInvalidOp},
      {"not 1e19", kInvalidOp},
      {"5 div 0.5", kDivByZero},
      {"5 mod 0", kDivByZero},
      {"1e4000*1e4000", kOverflow},
      {"exp(100000)", kOverflow},
      {"10^5000", kOverflow},
      {"2^2147483648", kOverflow},
      // Extended precision: 2^63 + 1 is exact, so is the sum below.
      {"(9223372036854775808 + 1) - 9223372036854775808", "1"},
      // Evaluation runs left to right: the fault comes before the syntax error.
      {"1/0 )", kZeroDivide},
      {") + 1/0", Syntax("Incorrect symbol at position 1")},
  };
  FakeParameters params = Model();
  TExpressionEvaluator ev(&params);
  ev.EvalTimeIndex = 0;
  for (const Case& c : cases) EXPECT_EQ(Answer(ev, c.text), c.answer) << "text: " << c.text;
}

TEST(Expression, TokensInOrderWithPositions) {
  static_assert(ltEqual == 0 && ltNotEqual == 5 && ltPlus == 6 && ltXor == 9 && ltAsterisk == 10 && ltAnd == 14 &&
                ltNot == 15 && ltCap == 16 && ltExp == 22 && ltEnd == 25);
  TLexicalAnalyzer lex("TW(1,2)*2 >= 3.5e+2 {c} <> x_1.a,b xor Mod");
  struct Tok {
    TLexemeType type;
    int32_t pos;
    std::string text;
  } expected[] = {
      {ltIdentifier, 1, "TW(1,2)"}, {ltAsterisk, 8, ""},         {ltNumber, 9, "2"},
      {ltGreaterOrEqual, 11, ""},   {ltNumber, 14, "3.5e+2"},    {ltNotEqual, 25, ""},
      {ltIdentifier, 28, "x_1.a,b"}, {ltXor, 36, ""},            {ltMod, 40, ""},
      {ltEnd, 43, ""},
  };
  ASSERT_EQ(lex.Lexemes().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(lex.Lexeme().LexemeType, expected[i].type) << i;
    EXPECT_EQ(lex.Lexeme().Pos, expected[i].pos) << i;
    EXPECT_EQ(lex.Lexeme().Lexeme, expected[i].text) << i;
    lex.Next();
  }
  EXPECT_EQ(lex.Lexeme().LexemeType, ltEnd);  // the end stays current
  EXPECT_TRUE(lex.SeriesFlag());
  EXPECT_FALSE(TLexicalAnalyzer("P1 * sin(2)").SeriesFlag());
}

TEST(Expression, SeriesFlagOnlyForBracketedNames) {
  FakeParameters params = Model();
  TExpressionEvaluator ev(&params);
  ev.EvaluateExpression("P1*2");
  EXPECT_FALSE(ev.ExprSeriesFlag);
  ev.EvaluateExpression("TW(1,2)*2");
  EXPECT_TRUE(ev.ExprSeriesFlag);
}

TEST(Expression, PrefixSearchFollowsAlphabeticalOrder) {
  {
    FakeParameters params({"P10", "P1"}, {{10, 1}});
    TExpressionEvaluator ev(&params);
    EXPECT_EQ(ev.EvaluateExpression("p1"), "1");  // P1 comes first
    EXPECT_EQ(ev.EvaluateExpression("p10"), "10");
  }
  {
    FakeParameters params({"P2", "P10"}, {{2, 10}});
    TExpressionEvaluator ev(&params);
    EXPECT_EQ(ev.EvaluateExpression("p1"), "10");  // only P10 begins with P1
  }
  // The search starts at the given position and answers -1 past the end.
  const std::vector<std::string> names = {"AB", "A", "B", "AC"};
  const std::vector<int32_t> order = {1, 0, 3, 2};
  int32_t pos = 0;
  FindParameter("A", pos, 4, order, names);
  EXPECT_EQ(pos, 0);
  pos = 1;
  FindParameter("A", pos, 4, order, names);
  EXPECT_EQ(pos, 1);
  pos = 3;
  FindParameter("A", pos, 4, order, names);
  EXPECT_EQ(pos, -1);
  pos = 0;
  FindParameter("a", pos, 4, order, names);  // case-sensitive
  EXPECT_EQ(pos, -1);
  pos = 0;
  FindParameter("AC", pos, 2, order, names);  // only ListCount positions are searched
  EXPECT_EQ(pos, -1);
}

// The sorted name index answers every prefix search as the scan over the
// list order does, also where list order is not byte order (a key's
// columns follow their index: P(2) before P(10)).
TEST(Expression, NameIndexAgreesWithTheScan) {
  class Listed : public FakeParameters {
   public:
    Listed(std::vector<std::string> n, std::vector<int32_t> order)
        : FakeParameters(n, {std::vector<double>(n.size(), 0.0)}), order_(std::move(order)) {}
    int32_t ListCount() const override { return static_cast<int32_t>(order_.size()); }
    int32_t SortOrder(int32_t k) const override { return order_[static_cast<size_t>(k)]; }

   private:
    std::vector<int32_t> order_;
  } params({"P(1)", "P(2)", "P(10)", "PA", "B", "P", "B"}, {4, 6, 0, 1, 2, 5, 3});
  ParameterNameIndex index;
  index.Build(params);
  for (const std::string name : {"", "P", "P(", "P(1", "P(10)", "P(2)", "PA", "B", "X", "P(1)", "Q", "p"}) {
    int32_t pos = 0;
    FindParameter(name, pos, params);
    EXPECT_EQ(index.Find(name), pos) << name;
    EXPECT_EQ(index.Find(name), pos) << name << " (remembered)";
  }
}

TEST(Expression, NoParametersMeansEveryNameIsUndeclared) {
  TExpressionEvaluator none;
  EXPECT_EQ(Answer(none, "a + 1"), Syntax("Undeclared variable a at position 1"));
  FakeParameters empty({}, {});
  TExpressionEvaluator ev(&empty);
  EXPECT_EQ(Answer(ev, "1 + P1"), Syntax("Undeclared variable P1 at position 5"));
}

TEST(Expression, ParametersAreReadAtTheEvaluationTimeIndex) {
  FakeParameters params = Model();
  TExpressionEvaluator ev(&params);
  ev.EvalTimeIndex = 3;
  EXPECT_EQ(ev.EvaluateExpression("P1*2"), "9");
  ev.EvalTimeIndex = 5;  // past the records: refused, never read
  EXPECT_EQ(Answer(ev, "P1"), "Exception ERangeError: Range check error");
  EXPECT_EQ(Answer(ev, "2"), "2");  // no name, no read
}

// What a diverged run writes into the file: an infinity or a NaN is
// answered as such on its own, and any arithmetic on it is a fault.
TEST(Expression, NonFiniteParameterValues) {
  struct Case {
    int32_t index;
    std::string text, answer;
  } cases[] = {
      {1, "NF(1) ", "INF"},           {2, "NF(1) ", "-INF"},          {4, "NF(1) ", "NAN"},
      {1, "NF(1) + 0", kOverflow},    {1, "NF(1) * 0", kInvalidOp},   {4, "NF(1) + 1", kInvalidOp},
      {1, "sin( NF(1) )", kInvalidOp}, {2, "cos( NF(1) )", kInvalidOp}, {4, "sin( NF(1) )", kInvalidOp},
      {1, "exp( NF(1) )", kOverflow},
  };
  FakeParameters params = Model();
  TExpressionEvaluator ev(&params);
  for (const Case& c : cases) {
    ev.EvalTimeIndex = c.index;
    EXPECT_EQ(Answer(ev, c.text), c.answer) << "text: " << c.text << " at " << c.index;
  }
}

// A series over the model: its values, or its first failure, and the time
// index it stopped at.
struct SeriesOutcome {
  ReArray values;
  std::string error;
  int32_t index = 0;
};

template <typename Fn>
SeriesOutcome RunSeries(Fn fn) {
  SeriesOutcome o;
  FakeParameters params = Model();
  TExpressionEvaluator ev(&params);
  try {
    o.values = fn(ev);
  } catch (const EExpressionError& e) {
    o.error = ExceptionLine(e);
  }
  o.index = ev.EvalTimeIndex;
  return o;
}

// The series from one tokenization equals evaluating the text anew at each
// point: same values, same first failure, same final time index.
::testing::AssertionResult SameSeriesBothWays(const std::string& text) {
  const SeriesOutcome fast = RunSeries([&](TExpressionEvaluator& ev) { return ev.EvaluateSeries(text); });
  const SeriesOutcome slow = RunSeries([&](TExpressionEvaluator& ev) { return ev.EvaluateSeriesRetokenizing(text); });
  if (fast.error != slow.error) return ::testing::AssertionFailure() << fast.error << " vs " << slow.error;
  if (fast.index != slow.index) return ::testing::AssertionFailure() << "index " << fast.index << " vs " << slow.index;
  if (fast.values != slow.values) return ::testing::AssertionFailure() << "the values differ";
  return ::testing::AssertionSuccess();
}

TEST(Expression, SeriesMatchesEvaluatingEveryPoint) {
  const char* texts[] = {
      "TW(1,2)*2 + P1",     "sin( TW(1,2) ) ^ 2 + cos( TW(1,2) ) ^ 2", "P10 div (TW(1,2) + 5)",
      "1 / TW(1,2) ",        "1/3 * P1",                                "ln( TW(1,2) + 4)",
      "TW(1,2) > 0",        "P1 mod 2 - not TW(1,2)",                  "2 ^ TW(1,2) ",
      "TW(1,2) / 0 + )",    "1 + x",                                   "exp( TW(1,2) * 3000)",
      "NF(1) ",             "NF(1) * 0",                               "-NF(1) ",
  };
  for (const char* text : texts) EXPECT_TRUE(SameSeriesBothWays(text)) << text;
}

TEST(Expression, SeriesValuesAndFailures) {
  FakeParameters params = Model();
  TExpressionEvaluator ev(&params);
  const ReArray v = ev.EvaluateSeries("TW(1,2)*2");
  EXPECT_EQ(v, (ReArray{-8, -4, 0, 4, 8}));
  EXPECT_EQ(ev.EvalTimeIndex, 4);
  // The answer is read back from its 15-digit text.
  EXPECT_EQ(ev.EvaluateSeries("1/3 + TW(1,2)*0")[0], 0.333333333333333);

  try {
    ev.EvaluateSeries("1 / TW(1,2) ");
    FAIL() << "no failure";
  } catch (const EZeroDivide& e) {
    EXPECT_EQ(ev.EvalTimeIndex, 2);
  }
  // An infinity in the file answers "INF", which is no double.
  try {
    ev.EvaluateSeries("NF(1) ");
    FAIL() << "no failure";
  } catch (const EOverflow& e) {
    EXPECT_EQ(ev.EvalTimeIndex, 1);
  }
  try {
    ev.EvaluateSeries("TW(1,2) > 0");
    FAIL() << "no failure";
  } catch (const EConvertError& e) {
    EXPECT_EQ(ExceptionLine(e), "Exception EConvertError: 'False' is not a valid floating point value");
    EXPECT_EQ(ev.EvalTimeIndex, 0);
  }
}

TEST(Expression, FormatsAndReadsExtendedAnswers) {
  EXPECT_EQ(FormatGeneralExtended(0.0L), "0");
  EXPECT_EQ(FormatGeneralExtended(-0.0L), "0");
  EXPECT_EQ(FormatGeneralExtended(123456789012345678.0L), "1.23456789012346E17");
  EXPECT_EQ(FormatGeneralExtended(-0.000012345L), "-0.000012345");
  EXPECT_EQ(FormatGeneralExtended(1e400L), "1E400");
  EXPECT_EQ(AnswerValue("-2.5"), -2.5);
  EXPECT_THROW(AnswerValue("1E400"), EOverflow);
  EXPECT_THROW(AnswerValue("True"), EConvertError);
}

// Random well-formed expressions over the model: the series from one
// tokenization equals the text evaluated anew at every point, faults and
// all. Random junk only ever ends in an answer or a language error.
class RandomExpressions {
 public:
  explicit RandomExpressions(uint64_t seed) : rng_(seed) {}

  std::string Statement() {
    std::string s = Expr(0);
    if (Pick(5) == 0) {
      static const char* rel[] = {" = ", " < ", " > ", " <= ", " >= ", " <> "};
      s += rel[Pick(6)] + Expr(0);
    }
    return s;
  }

  std::string Junk() {
    static const std::string chars = "0123456789.eE+-*/^()<>={} xPTW,_ab\t";
    std::string s;
    const int n = Pick(30);
    for (int i = 0; i < n; ++i) s += chars[Pick(static_cast<int>(chars.size()))];
    return s;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string Expr(int depth) {
    if (depth > 4 || Pick(3) == 0) {
      static const char* leaves[] = {"0", "1", "2", "0.5", "3e2", "1e-3", "P1", "p10", "TW(1,2) ", "T.CH6(1) ", "7"};
      return leaves[Pick(11)];
    }
    switch (Pick(4)) {
      case 0: {
        static const char* ops[] = {" + ", " - ", " * ", " / ", " div ", " mod ", " and ", " or ", " xor ", " ^ "};
        return Expr(depth + 1) + ops[Pick(10)] + Expr(depth + 1);
      }
      case 1: {
        static const char* un[] = {"-", "not ", "+"};
        return un[Pick(3)] + Expr(depth + 1);
      }
      case 2: {
        static const char* fn[] = {"sin( ", "cos( ", "ln( ", "exp( "};
        return fn[Pick(4)] + Expr(depth + 1) + " )";
      }
      default: return "( " + Expr(depth + 1) + " )";
    }
  }

  std::mt19937_64 rng_;
};

TEST(Expression, RandomExpressionsAgreeInBothSeriesForms) {
  RandomExpressions gen(2026);
  for (int i = 0; i < 600; ++i) {
    const std::string text = gen.Statement();
    ASSERT_TRUE(SameSeriesBothWays(text)) << text;
  }
  for (int i = 0; i < 3000; ++i) {
    const std::string text = gen.Junk();
    FakeParameters params = Model();
    TExpressionEvaluator ev(&params);
    try {
      ev.EvaluateExpression(text);
      ev.EvaluateSeries(text);
    } catch (const EExpressionError&) {
    }
  }
}

TEST(Expression, DeepNestingIsRefusedNotOverflowed) {
  TExpressionEvaluator ev;
  EXPECT_EQ(Answer(ev, std::string(500, '(') + "1" + std::string(500, ')')), "1");
  EXPECT_EQ(Answer(ev, std::string(100000, '(') + "1" + std::string(100000, ')')),
            Syntax("Expression too deeply nested at position 1001"));
  EXPECT_EQ(Answer(ev, std::string(100001, '-') + "1"), Syntax("Expression too deeply nested at position 1001"));
  std::string power = "1";
  for (int i = 0; i < 5000; ++i) power += "^1";
  EXPECT_EQ(Answer(ev, power).rfind(Syntax("Expression too deeply nested"), 0), 0u);
}

// Reading an answer back without its text gives the very double the text
// gives, across magnitudes and at near-halves of the 15th digit.
TEST(Expression, AnswerValueOfMatchesTheText) {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  std::uniform_int_distribution<int> exp10(-40, 40);
  std::vector<long double> xs = {1, -1, 0.1L, 1e-8L, 9.99999999999999949e36L, 1e37L, 999999999999999.5L,
                                 0.3333333333333333333L, 2.5e-9L, 123456789012345.5L};
  for (int i = 0; i < 100000; ++i) {
    long double x = static_cast<long double>(mant(rng)) * std::pow(10.0L, exp10(rng));
    if (i % 3 == 0) x = -x;
    xs.push_back(x);
  }
  // Values whose 16th digit is a 5: decided only by the extended bits.
  std::uniform_int_distribution<int64_t> digits(100000000000000LL, 999999999999999LL);
  for (int i = 0; i < 20000; ++i) {
    const std::string t = std::to_string(digits(rng)) + "5e" + std::to_string(exp10(rng) - 15);
    long double x = 0;
    std::from_chars(t.data(), t.data() + t.size(), x);
    xs.push_back(x);
    xs.push_back(std::nextafter(x, 0.0L));
    xs.push_back(std::nextafter(x, 1e300L));
  }
  int mismatches = 0;
  for (long double x : xs) {
    const double a = AnswerValueOf(x);
    const double b = AnswerValue(FormatGeneralExtended(x));
    if (a != b && ++mismatches < 5) ADD_FAILURE() << FormatGeneralExtended(x) << ": " << a << " vs " << b;
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(Console, CommandsAndAnswers) {
  FakeParameters params = Model();
  const std::vector<double> time = {0, 0.5, 1, 1.5, 2};
  Console console;
  auto enter = [&](std::vector<std::string> lines, size_t mark = 3) {
    return console.Enter(console.CommandText(lines), &params, time, mark);
  };
  EXPECT_EQ(enter({"2+2"}).line, ">>>> 4");
  // A command typed over two lines is read as one.
  EXPECT_EQ(enter({"2+", "3"}).line, ">>>> 5");
  console.StartLine = 2;  // lines above the start line are not part of the command
  EXPECT_EQ(enter({"7*", ">>>> 35", "1+1"}).line, ">>>> 2");
  console.StartLine = 0;
  EXPECT_EQ(enter({""}).line, ">>>> Exception ESyntaxError: Incorrect symbol at position 1");
  // A plain name is read at the evaluation index: 0 until a series ran.
  EXPECT_EQ(enter({"P1*2"}).line, ">>>> 3");
  const ConsoleAnswer series = enter({"TW(1,2)*2"});
  EXPECT_TRUE(series.plot);
  EXPECT_EQ(series.values, (std::vector<double>{-8, -4, 0, 4, 8}));
  EXPECT_EQ(series.line, ">>>> 4  tau = 1.5");
  EXPECT_EQ(enter({"P1*2"}).line, ">>>> 11");  // now at the last index
  // A comparison answers at the first evaluation and fails over time.
  const ConsoleAnswer cmp = enter({"TW(1,2) > 0"});
  EXPECT_FALSE(cmp.plot);
  EXPECT_EQ(cmp.line.rfind(">>>> Exception EConvertError: ", 0), 0u) << cmp.line;
  // No file: a name is an error, arithmetic still works.
  EXPECT_EQ(console.Enter("1/4", nullptr, {}, 0).line, ">>>> 0.25");
}

}  // namespace
}  // namespace trendix
