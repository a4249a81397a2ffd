/*
 * Keeps an INI-style settings file as an ordered list of lines: section headers, keys, and other
 * text such as blanks and comments. Saving writes them back in the same order. Parse decodes code
 * page 1251 to UTF-8 and sorts each line into a kind; Serialize reverses this with CR LF ends.
 * Names are compared after trimming and ASCII-only lower-casing. Section headers are found through
 * a lazily built map from folded name to line position; writes keep it in step, and EraseSection
 * marks it for rebuild. Typed reads return the caller's default for a missing or malformed value.
 */
#include "core/output/IniStore.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cctype>
#include <cstring>
#include <fstream>

#include "core/results/ErrorCodes.h"
#include "core/util/CheckedFile.h"
#include "core/util/CodePage.h"
#include "core/util/NumberFormat.h"

namespace trendix {

namespace {

// Trims spaces and tabs only.
std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// Bytes at or above 0x80 are compared exactly, so case folding applies only to ASCII letters and
// not to Cyrillic text.
bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x < 0x80) x = static_cast<unsigned char>(std::tolower(x));
    if (y < 0x80) y = static_cast<unsigned char>(std::tolower(y));
    if (x != y) return false;
  }
  return true;
}

// Drops one leading '+', which from_chars rejects. Empty text and trailing characters fail: " +42
// " gives 42, while "42x" fails.
bool ParseInt64(std::string_view text, int64_t& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

}  // namespace

IniError::IniError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(file + ", line " + std::to_string(line) + ": " + what), file_(file), line_(line) {}

IniStore IniStore::Parse(std::string_view bytes, const std::string& file) {
  // The size limit is checked before any scanning or decoding.
  if (bytes.size() > kMaxBytes) throw IniError(file, 1, "the file is too large for a settings or project file");
  if (std::memchr(bytes.data(), '\0', bytes.size())) {
    const size_t at = static_cast<size_t>(static_cast<const char*>(std::memchr(bytes.data(), '\0', bytes.size())) -
                                          bytes.data());
    int line = 1;
    for (size_t i = 0; i < at; ++i) line += bytes[i] == '\n';
    throw IniError(file, line, "not a text file (NUL byte)");
  }
  // A byte-order mark left by an editor is not part of the first line.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Decoding comes first, so names and values are held as UTF-8.
  const std::string text = Cp1251ToUtf8(bytes);
  std::string_view rest = text;
  IniStore store;
  bool inSection = false;
  // A 1-based line counter used only in error messages.
  int number = 0;
  while (!rest.empty()) {
    ++number;
    const size_t nl = rest.find('\n');
    std::string_view raw = rest.substr(0, nl);
    // A last line without a newline is still taken, and text ending in '\n' adds no empty line
    // after it.
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    // Dropping the CR makes CR LF and LF files parse alike.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view t = Trim(raw);
    Line line;
    // Blank and comment lines keep their raw text, including indentation, so Serialize writes them
    // back unchanged.
    if (t.empty() || t.front() == ';' || t.front() == '#') {
      line.value = std::string(raw);
    } else if (t.front() == '[') {
      const size_t close = t.find(']');
      if (close == std::string_view::npos) throw IniError(file, number, "a section name without \"]\"");
      // Rejects text after the bracket, e.g. "[Main] x".
      if (!Trim(t.substr(close + 1)).empty()) throw IniError(file, number, "text after the section name");
      line.kind = Kind::Section;
      line.name = std::string(Trim(t.substr(1, close - 1)));
      if (line.name.empty()) throw IniError(file, number, "an empty section name");
      inSection = true;
    } else {
      const size_t eq = t.find('=');
      if (eq == std::string_view::npos) throw IniError(file, number, "neither a section, a key nor a comment");
      // Every key line therefore follows some section header, which FindKey's scan from a header
      // relies on.
      if (!inSection) throw IniError(file, number, "a key before the first section");
      line.kind = Kind::Key;
      line.name = std::string(Trim(t.substr(0, eq)));
      if (line.name.empty()) throw IniError(file, number, "a value without a key name");
      // The value starts after the first '=', so "a=b=c" gives key "a" and value "b=c".
      line.value = std::string(Trim(t.substr(eq + 1)));
    }
    store.lines_.push_back(std::move(line));
  }
  return store;
}

IniStore IniStore::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // errno is read right after the failed open, before other calls can change it.
  if (!in) throw FileError(path, std::string("Cannot open file: ") + std::strerror(errno));
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) throw FileError(path, "Cannot read file");
  // The same limit as Parse, checked before the whole file is read into memory.
  if (static_cast<uint64_t>(size) > kMaxBytes) throw IniError(path, 1, "the file is too large for a settings or project file");
  in.seekg(0);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) throw FileError(path, "Cannot read file");
  return Parse(bytes, path);
}

std::string IniStore::Serialize() const {
  std::string text;
  for (const Line& l : lines_) {
    switch (l.kind) {
      case Kind::Section: text += "[" + l.name + "]"; break;
      case Kind::Key: text += l.name + "=" + l.value; break;
      case Kind::Other: text += l.value; break;
    }
    text += "\r\n";
  }
  return Utf8ToCp1251(text);
}

void IniStore::Save(const std::string& path) const {
  // Sync::Yes is passed so the checked writer syncs the file.
  WriteFileChecked(path, Serialize(), CheckedFile::Sync::Yes);
}

std::string IniStore::Folded(std::string_view name) {
  name = Trim(name);
  std::string out(name);
  for (char& ch : out)
    if (static_cast<unsigned char>(ch) < 0x80) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// The map is built from scratch on first use after a parse or an erase. With duplicate section
// names, emplace keeps the first, so lookups go to the earliest header.
int IniStore::FindSection(std::string_view section) const {
  if (!indexed_) {
    index_.clear();
    for (size_t i = 0; i < lines_.size(); ++i)
      if (lines_[i].kind == Kind::Section) index_.emplace(Folded(lines_[i].name), static_cast<int>(i));
    indexed_ = true;
  }
  const auto it = index_.find(Folded(section));
  return it == index_.end() ? -1 : it->second;
}

// Returns the index of the next section header, or lines_.size() for the last section.
int IniStore::SectionEnd(int header) const {
  size_t i = static_cast<size_t>(header) + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return static_cast<int>(i);
}

// The first matching key in the section wins, so Get reads, and WriteString updates, only that one
// of any duplicates.
int IniStore::FindKey(int header, std::string_view key) const {
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (lines_[static_cast<size_t>(i)].kind == Kind::Key && SameName(lines_[static_cast<size_t>(i)].name, key))
      return i;
  return -1;
}

bool IniStore::HasSection(std::string_view section) const { return FindSection(section) >= 0; }

bool IniStore::Has(std::string_view section, std::string_view key) const { return Get(section, key).has_value(); }

std::optional<std::string> IniStore::Get(std::string_view section, std::string_view key) const {
  const int h = FindSection(section);
  if (h < 0) return std::nullopt;
  const int k = FindKey(h, key);
  if (k < 0) return std::nullopt;
  return lines_[static_cast<size_t>(k)].value;
}

std::vector<std::string> IniStore::Sections() const {
  std::vector<std::string> out;
  for (const Line& l : lines_)
    if (l.kind == Kind::Section) out.push_back(l.name);
  return out;
}

std::vector<std::string> IniStore::Keys(std::string_view section) const {
  std::vector<std::string> out;
  const int h = FindSection(section);
  if (h < 0) return out;
  const int end = SectionEnd(h);
  for (int i = h + 1; i < end; ++i)
    if (lines_[static_cast<size_t>(i)].kind == Kind::Key) out.push_back(lines_[static_cast<size_t>(i)].name);
  return out;
}

std::string IniStore::ReadString(std::string_view section, std::string_view key, const std::string& def) const {
  const auto v = Get(section, key);
  return v ? *v : def;
}

int IniStore::ReadInteger(std::string_view section, std::string_view key, int def) const {
  const auto v = Get(section, key);
  int64_t n = 0;
  // Values outside the 32-bit range fall back to def, e.g. "3000000000".
  if (!v || !ParseInt64(*v, n) || n < INT32_MIN || n > INT32_MAX) return def;
  return static_cast<int>(n);
}

bool IniStore::ReadBool(std::string_view section, std::string_view key, bool def) const {
  const auto v = Get(section, key);
  int64_t n = 0;
  if (!v || !ParseInt64(*v, n)) return def;
  // Any nonzero integer is true; text such as "true" is not an integer, so it gives def.
  return n != 0;
}

double IniStore::ReadReal(std::string_view section, std::string_view key, double def) const {
  const auto v = Get(section, key);
  double x = 0;
  // NaN and infinities fall back to def as well as unparsable text.
  if (!v || !ParseReal(*v, x) || !std::isfinite(x)) return def;
  return x;
}

uint32_t IniStore::ReadColor(std::string_view section, std::string_view key, uint32_t def) const {
  const auto v = Get(section, key);
  int64_t n = 0;
  // Only 0 .. 0xFFFFFF, a 24-bit value, is accepted.
  if (!v || !ParseInt64(*v, n) || n < 0 || n > 0xFFFFFF) return def;
  return static_cast<uint32_t>(n);
}

void IniStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // The value is not trimmed here, but Parse trims values, so leading or trailing spaces are lost
  // after a save and reload.
  Line kv{Kind::Key, std::string(Trim(key)), std::string(value)};
  // A line break inside a value would start a new line of the file.
  for (char& ch : kv.value)
    if (ch == '\r' || ch == '\n') ch = ' ';
  int h = FindSection(section);
  if (h < 0) {
    // A new section goes to the end: the index only grows.
    index_.emplace(Folded(section), static_cast<int>(lines_.size()));
    lines_.push_back({Kind::Section, std::string(Trim(section)), {}});
    lines_.push_back(std::move(kv));
    return;
  }
  const int k = FindKey(h, key);
  if (k >= 0) {
    lines_[static_cast<size_t>(k)].value = std::move(kv.value);
    return;
  }
  // After the section's last key, ahead of the blank lines and comments
  // that lead to the next section.
  int at = SectionEnd(h);
  while (at > h + 1 && lines_[static_cast<size_t>(at - 1)].kind == Kind::Other) --at;
  // Sections after the insertion move down one line.
  if (static_cast<size_t>(at) < lines_.size())
    for (auto& entry : index_)
      if (entry.second >= at) ++entry.second;
  // The shift above keeps the map pointing at the headers after the insertion point.
  lines_.insert(lines_.begin() + at, std::move(kv));
}

void IniStore::WriteInteger(std::string_view section, std::string_view key, int64_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniStore::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniStore::WriteReal(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FormatGeneral(value, 15));
}

void IniStore::WriteColor(std::string_view section, std::string_view key, uint32_t value) {
  // Only the low 24 bits are kept, the range ReadColor accepts back.
  WriteInteger(section, key, static_cast<int64_t>(value & 0xFFFFFFu));
}

void IniStore::EraseSection(std::string_view section) {
  const int h = FindSection(section);
  if (h < 0) return;
  // Erasing shifts every later position, so the map is marked stale and rebuilt on the next
  // lookup.
  indexed_ = false;
  // Removes the header through the line before the next header, including that section's trailing
  // blank and comment lines.
  lines_.erase(lines_.begin() + h, lines_.begin() + SectionEnd(h));
}

}  // namespace trendix
