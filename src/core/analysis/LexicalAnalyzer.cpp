/*
 * Splits an expression into tokens in one pass inside the TLexicalAnalyzer constructor. Blanks and
 * brace comments are skipped. Operators, numbers, keywords and identifiers become TLexeme entries
 * carrying their 1-based character position, and an ltEnd token closes the list. Keywords match in
 * any case. An identifier that runs into a bracket swallows the brackets and word characters after
 * it and sets the series flag.
 */
#include "core/analysis/LexicalAnalyzer.h"

#include "core/analysis/ExprErrors.h"

namespace trendix {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '.' || c == ','; }

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// True only when word has exactly the keyword's length and each upper-cased character matches, so
// "sin" and "Sin" both match "SIN".
bool SameWord(const std::string& word, const char* keyword) {
  size_t i = 0;
  for (; keyword[i]; ++i)
    if (i >= word.size() || Upper(word[i]) != keyword[i]) return false;
  return i == word.size();
}

// Positions count characters, not bytes: a UTF-8 sequence is one character.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

TLexicalAnalyzer::TLexicalAnalyzer(const std::string& Expr) {
  const size_t n = Expr.size();
  size_t i = 0;
  int32_t pos = 1;  // character position of Expr[i]
  // Moves count characters forward, each step also skipping UTF-8 continuation bytes, so pos
  // counts characters: in "é+" the '+' is at position 2 though it is byte 3.
  auto advance = [&](size_t count) {
    for (size_t k = 0; k < count && i < n; ++k) {
      ++i;
      while (i < n && IsContinuation(Expr[i])) ++i;
      ++pos;
    }
  };
  auto add = [&](TLexemeType type, int32_t at, std::string text = {}) {
    FLexemeList.push_back(TLexeme{type, at, std::move(text)});
  };
  while (i < n) {
    const char c = Expr[i];
    const int32_t start = pos;
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
      advance(1);
      continue;
    }
    if (c == '{') {
      while (i < n && Expr[i] != '}') advance(1);
      if (i >= n) throw ESyntaxError("Not completed comment");
      advance(1);
      continue;
    }
    switch (c) {
      case '(': add(ltLeftBracket, start); advance(1); continue;
      case ')': add(ltRightBracket, start); advance(1); continue;
      case '*': add(ltAsterisk, start); advance(1); continue;
      case '+': add(ltPlus, start); advance(1); continue;
      case '-': add(ltMinus, start); advance(1); continue;
      case '/': add(ltSlash, start); advance(1); continue;
      case '=': add(ltEqual, start); advance(1); continue;
      case '^': add(ltCap, start); advance(1); continue;
      case '<':
        // The two-character forms "<=" and "<>" are tried before a single "<".
        if (i + 1 < n && Expr[i + 1] == '=') {
          add(ltLessOrEqual, start);
          advance(2);
        } else if (i + 1 < n && Expr[i + 1] == '>') {
          add(ltNotEqual, start);
          advance(2);
        } else {
          add(ltLess, start);
          advance(1);
        }
        continue;
      case '>':
        if (i + 1 < n && Expr[i + 1] == '=') {
          add(ltGreaterOrEqual, start);
          advance(2);
        } else {
          add(ltGreater, start);
          advance(1);
        }
        continue;
      default: break;
    }
    if (IsDigit(c)) {
      size_t j = i;
      while (j < n && IsDigit(Expr[j])) ++j;
      // A fraction is taken only when a digit follows the point, so in "3.x" the number is just
      // "3".
      if (j + 1 < n && Expr[j] == '.' && IsDigit(Expr[j + 1])) {
        ++j;
        while (j < n && IsDigit(Expr[j])) ++j;
      }
      // The exponent joins only when at least one digit follows the optional sign: "2e5" is one
      // number, while in "2e" the number stays "2" and "e" is read next as an identifier.
      if (j < n && (Expr[j] == 'E' || Expr[j] == 'e')) {
        size_t k = j + 1;
        if (k < n && (Expr[k] == '+' || Expr[k] == '-')) ++k;
        if (k < n && IsDigit(Expr[k])) {
          while (k < n && IsDigit(Expr[k])) ++k;
          j = k;
        }
      }
      add(ltNumber, start, Expr.substr(i, j - i));
      advance(j - i);  // all ASCII
      continue;
    }
    if (IsLetter(c)) {
      size_t j = i;
      while (j < n && IsWordChar(Expr[j])) ++j;
      const std::string word = Expr.substr(i, j - i);
      static const struct {
        const char* text;
        TLexemeType type;
      } kKeywords[] = {{"OR", ltOr},   {"XOR", ltXor}, {"DIV", ltDiv}, {"MOD", ltMod}, {"AND", ltAnd},
                       {"NOT", ltNot}, {"SIN", ltSin}, {"EXP", ltExp}, {"COS", ltCos}, {"LN", ltLn}};
      bool keyword = false;
      for (const auto& k : kKeywords) {
        // Keywords are checked before the bracket rule, so "SIN(" yields ltSin and a left bracket
        // rather than one identifier.
        if (SameWord(word, k.text)) {
          add(k.type, start);
          keyword = true;
          break;
        }
      }
      if (!keyword) {
        // A name followed by a bracket runs on over brackets: TW(1,2) is one
        // identifier, and so are closing brackets written right behind it.
        if (j < n && (Expr[j] == '(' || Expr[j] == ')')) {
          while (j < n && (IsWordChar(Expr[j]) || Expr[j] == '(' || Expr[j] == ')')) ++j;
          FSeriesFlag = true;
        }
        add(ltIdentifier, start, Expr.substr(i, j - i));
      }
      advance(j - i);
      continue;
    }
    // Any other character, including the first byte of a non-ASCII sequence, cannot begin a token;
    // the message gives its character position.
    throw ESyntaxError("Incorrect symbol at position " + std::to_string(start));
  }
  // The end token takes the position just past the last character.
  add(ltEnd, pos);
}

}  // namespace trendix
