#include "core/util/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace trendix {

namespace {

// iconv descriptors are not thread-safe, so each conversion opens its own;
// the cost is small next to the file access around it.
std::string Convert(std::string_view in, const char* to, const char* from) {
  bool ascii = true;
  for (unsigned char c : in)
    if (c >= 0x80) { ascii = false; break; }
  if (ascii) return std::string(in);

  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: code page 1251 is not available");
  std::string out(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
    if (errno == EILSEQ || errno == EINVAL) {
      // An unmappable or broken character: write '?' and go on.
      if (dstLeft == 0) break;
      *dst++ = '?';
      --dstLeft;
      // Skip one input character (a whole UTF-8 sequence when converting from UTF-8).
      size_t skip = 1;
      if (std::string_view(from) == "UTF-8") {
        const unsigned char c = static_cast<unsigned char>(*src);
        skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (skip > srcLeft) skip = srcLeft;
      }
      src += skip;
      srcLeft -= skip;
    } else {
      break;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace

std::string Cp1251ToUtf8(std::string_view bytes) { return Convert(bytes, "UTF-8", "CP1251"); }

std::string Utf8ToCp1251(std::string_view text) { return Convert(text, "CP1251", "UTF-8"); }

}  // namespace trendix
