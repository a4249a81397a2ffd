#pragma once
#include <string>
#include <string_view>

namespace trendix {

// Text from a file shown in a message: control bytes (a NUL, a tab, an
// escape...) become \0, \t, \n, \r or \xNN, so that the message is printed
// whole and shows what the file holds. Other bytes stay as they are.
std::string EscapedText(std::string_view text);

}  // namespace trendix
