#pragma once
#include <string>

#include "core/analysis/LexicalAnalyzer.h"

namespace trendix::expr {

// Extended-precision arithmetic of the expression language. Every fault is
// detected explicitly and thrown as its error kind, never left to traps or
// to infinities and NaNs.
long double Binary(TLexemeType op, long double a, long double b);  // kinds 6..14 and ltCap
long double Unary(TLexemeType op, long double a);                  // ltMinus, ltPlus, ltNot
long double Function(TLexemeType op, long double a);               // ltSin, ltCos, ltLn, ltExp
bool Compare(TLexemeType op, long double a, long double b);        // kinds 0..5
long double Power(long double base, long double exponent);
// A number token's text as an extended real.
long double NumberValue(const std::string& text);

}  // namespace trendix::expr
