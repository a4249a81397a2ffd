#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace trendix {

// Token kinds. The order matters: comparisons are 0..5, the additive
// operators 6..9 and the multiplicative ones 10..14.
enum TLexemeType : uint8_t {
  ltEqual,
  ltLess,
  ltGreater,
  ltLessOrEqual,
  ltGreaterOrEqual,
  ltNotEqual,
  ltPlus,
  ltMinus,
  ltOr,
  ltXor,
  ltAsterisk,
  ltSlash,
  ltDiv,
  ltMod,
  ltAnd,
  ltNot,
  ltCap,
  ltLeftBracket,
  ltRightBracket,
  ltSin,
  ltCos,
  ltLn,
  ltExp,
  ltIdentifier,
  ltNumber,
  ltEnd,
};

struct TLexeme {
  TLexemeType LexemeType = ltEnd;
  int32_t Pos = 0;     // 1-based character position where the token starts
  std::string Lexeme;  // text of identifiers and numbers, empty otherwise
};

// Splits an expression into tokens at once; the list always ends in ltEnd.
// Throws ESyntaxError for an unfinished comment or a character that starts
// no token.
class TLexicalAnalyzer {
 public:
  explicit TLexicalAnalyzer(const std::string& Expr);

  const TLexeme& Lexeme() const { return FLexemeList[static_cast<size_t>(FIndex)]; }
  // Advances unless the current token is the last one (ltEnd stays current).
  void Next() {
    if (FIndex + 1 < static_cast<int32_t>(FLexemeList.size())) ++FIndex;
  }
  // True when an identifier ran on over bracket characters (a bracketed
  // name such as TW(1,2)): the console then evaluates over time.
  bool SeriesFlag() const { return FSeriesFlag; }
  const std::vector<TLexeme>& Lexemes() const { return FLexemeList; }

 private:
  std::vector<TLexeme> FLexemeList;
  int32_t FIndex = 0;
  bool FSeriesFlag = false;
};

}  // namespace trendix
