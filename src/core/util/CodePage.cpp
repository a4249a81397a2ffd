/*
 * Converts text between UTF-8 and code page 1251 in two ways. Cp1251ToUtf8 and Utf8ToCp1251 go
 * through the system iconv converter and put '?' in place of characters that cannot be converted.
 * EncodeCp1251 decodes UTF-8 by hand and looks each code point up through ByteOf, which needs no
 * converter; it refuses the whole text at the first bad sequence or unmappable character.
 */
#include "core/util/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace trendix {

namespace {

// iconv descriptors are not thread-safe, so each conversion opens its own;
// the cost is small next to the file access around it.
std::string Convert(std::string_view in, const char* to, const char* from) {
  // Bytes below 0x80 are the same in both encodings, so an all-ASCII text is returned as it is
  // without opening a converter, and so cannot throw even where the converter is missing.
  bool ascii = true;
  for (unsigned char c : in)
    if (c >= 0x80) { ascii = false; break; }
  if (ascii) return std::string(in);

  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: code page 1251 is not available");
  // Allows four output bytes per input byte plus a margin, so that growth to UTF-8 fits in one
  // buffer.
  std::string out(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  while (srcLeft > 0) {
    // A result other than -1 means the rest of the input was converted; only the error cases go
    // round the loop again.
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
    // EINVAL is an incomplete sequence at the end of the input; it is replaced in the same way as
    // an invalid one.
    if (errno == EILSEQ || errno == EINVAL) {
      // An unmappable or broken character: write '?' and go on.
      if (dstLeft == 0) break;
      *dst++ = '?';
      --dstLeft;
      // Skip one input character (a whole UTF-8 sequence when converting from UTF-8).
      size_t skip = 1;
      if (std::string_view(from) == "UTF-8") {
        const unsigned char c = static_cast<unsigned char>(*src);
        // The lead byte gives the sequence length: 0xD0 skips 2 bytes. A stray continuation byte
        // (0x80..0xBF) skips 1, so each such byte becomes its own '?'.
        skip = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // A sequence cut short at the end of the input skips only what is left, so src never
        // passes the input's end.
        if (skip > srcLeft) skip = srcLeft;
      }
      src += skip;
      srcLeft -= skip;
    } else {
      // Any other error ends the loop, keeping the output written so far.
      break;
    }
  }
  iconv_close(cd);
  // dstLeft is the unused tail of the buffer.
  out.resize(out.size() - dstLeft);
  return out;
}

}  // namespace

namespace {

// Code points of bytes 0x80..0xBF (0 where the code page has none);
// 0xC0..0xFF are U+0410..U+044F.
constexpr char32_t kHigh1251[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

int ByteOf(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  // The Cyrillic block maps by arithmetic: U+0416 gives 0x16 + 0xC0 = 0xC6.
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(cp - 0x0410 + 0xC0);
  // A linear search of the 64 entries. The zero entries cannot match, because code point 0 already
  // returned on the ASCII line.
  for (int i = 0; i < 64; ++i)
    if (kHigh1251[i] == cp) return 0x80 + i;
  return -1;
}

}  // namespace

bool EncodeCp1251(std::string_view utf8, std::string& out) {
  out.clear();
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The length comes from the lead byte: 110xxxxx gives 2, 1110xxxx gives 3 and 11110xxx gives
    // 4. A continuation byte or 0xF8..0xFF as a lead gives 0, and the text is refused.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // This also refuses a sequence that is cut off by the end of the text.
    if (len == 0 || i + len > utf8.size()) return false;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms are refused: C0 80 decodes to 0 with length 2 and fails here.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
    const int b = ByteOf(cp);
    if (b < 0) return false;
    out += static_cast<char>(b);
    i += len;
  }
  return true;
}

// Convert takes the target encoding first, then the source.
std::string Cp1251ToUtf8(std::string_view bytes) { return Convert(bytes, "UTF-8", "CP1251"); }

std::string Utf8ToCp1251(std::string_view text) { return Convert(text, "CP1251", "UTF-8"); }

}  // namespace trendix
