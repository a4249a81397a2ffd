#pragma once
#include <string_view>

namespace trendix {

// Whole-text match of a pattern with `*` (any run) and `?` (one character);
// `ignoreCase` folds ASCII letters. The two-pointer walk with one back-track
// point: linear in practice, never exponential.
bool GlobMatch(std::string_view pattern, std::string_view name, bool ignoreCase = false);

}  // namespace trendix
