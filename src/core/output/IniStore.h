#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace trendix {

// A settings or project file that cannot be read as one: names the file and
// the line.
class IniError : public std::runtime_error {
 public:
  IniError(const std::string& file, int line, const std::string& what);
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

// The ordered INI store of the settings and project files. Sections and keys
// stay in file order, and so do lines the store does not understand
// (comments, blank lines): writing a key replaces the value on its own line,
// a new key goes after the last key of its section, a new section goes to
// the end. Section and key names are compared without case and without the
// blanks around them. Text is UTF-8 inside and code page 1251 in the file;
// lines end in CR LF (a bare LF is accepted on reading).
//
// Values: integers in decimal, Booleans "1"/"0" (any integer but 0 reads as
// true), reals in the general number format (15 significant digits, "."),
// colours as the decimal value of 0x00BBGGRR. A missing key or a value that
// does not convert gives the caller's default.
class IniStore {
 public:
  // Files larger than this are refused: no settings or project file comes near it.
  static constexpr size_t kMaxBytes = 16u << 20;

  IniStore() = default;
  // Reads the file text (code page 1251). `file` names it in messages.
  // Throws IniError for a line that is neither a section, a key, a comment
  // nor blank, a key before the first section, or a NUL byte.
  static IniStore Parse(std::string_view bytes, const std::string& file);
  // Reads a file; throws FileError when it cannot be read, IniError when it
  // is malformed or too large.
  static IniStore Load(const std::string& path);

  // The file text: code page 1251, CR LF.
  std::string Serialize() const;
  // Writes through the checked writer with a flush to the disk: a crash or a
  // full disk leaves the old file whole.
  void Save(const std::string& path) const;

  bool HasSection(std::string_view section) const;
  bool Has(std::string_view section, std::string_view key) const;
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;

  std::string ReadString(std::string_view section, std::string_view key, const std::string& def) const;
  int ReadInteger(std::string_view section, std::string_view key, int def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  double ReadReal(std::string_view section, std::string_view key, double def) const;
  // 0x00BBGGRR; values outside 0..0xFFFFFF give the default.
  uint32_t ReadColor(std::string_view section, std::string_view key, uint32_t def) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int64_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteReal(std::string_view section, std::string_view key, double value);
  void WriteColor(std::string_view section, std::string_view key, uint32_t value);
  // Removes a section with its keys (and the lines between them).
  void EraseSection(std::string_view section);

 private:
  enum class Kind { Section, Key, Other };
  struct Line {
    Kind kind = Kind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, or the whole text of an Other line
  };
  static std::string Folded(std::string_view name);
  // Index of the section's header line; -1 when absent.
  int FindSection(std::string_view section) const;
  // Index of the key's line within the section starting at `header`; -1.
  int FindKey(int header, std::string_view key) const;
  // One past the last line of the section starting at `header`.
  int SectionEnd(int header) const;

  std::vector<Line> lines_;
  // First header line of each section by its lower-case name, built on the
  // first look-up after a change: reading a project of many curve sections
  // stays linear.
  mutable std::unordered_map<std::string, int> index_;
  mutable bool indexed_ = false;
};

}  // namespace trendix
