/*
 * Makes file text printable in messages. Bytes from 0x20 up, except DEL, pass unchanged; this
 * includes bytes 0x80 and above. NUL, tab, LF and CR get short escapes.
 */
#include "core/util/TextEscape.h"

namespace trendix {

std::string EscapedText(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const unsigned char u = static_cast<unsigned char>(ch);
    if (u >= 0x20 && u != 0x7F) {
      out += ch;
      continue;
    }
    switch (ch) {
      case '\0': out += "\\0"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\x";
        // Other control bytes and DEL become uppercase hex: ESC gives \x1B.
        out += kHex[u >> 4];
        out += kHex[u & 15];
    }
  }
  return out;
}

}  // namespace trendix
