#pragma once
#include <string>
#include <string_view>

namespace trendix {

// Key texts and written tables use the single-byte code page 1251; inside the
// program text is UTF-8. These convert at the file boundary.
std::string Cp1251ToUtf8(std::string_view bytes);
// Characters without a code page 1251 form become '?'.
std::string Utf8ToCp1251(std::string_view text);

}  // namespace trendix
