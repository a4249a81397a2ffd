#pragma once
#include <string>
#include <string_view>

namespace trendix {

// JSON text of a string (quoted and escaped) and of a number (17 significant
// digits; non-finite numbers become null), as every JSON the program writes.
std::string JsonString(std::string_view s);
std::string JsonNumber(double v);

}  // namespace trendix
