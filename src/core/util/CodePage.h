#pragma once
#include <string>
#include <string_view>

namespace trendix {

// Key texts and written tables use the single-byte code page 1251; inside the
// program text is UTF-8. These convert at the file boundary.
std::string Cp1251ToUtf8(std::string_view bytes);
// Characters without a code page 1251 form become '?'.
std::string Utf8ToCp1251(std::string_view text);
// The exact form of texts that must come out as typed (script lines, file
// paths): false, with `out` unspecified, when a character has no code page
// 1251 form or the text is not valid UTF-8. Needs no system converter.
bool EncodeCp1251(std::string_view utf8, std::string& out);

}  // namespace trendix
