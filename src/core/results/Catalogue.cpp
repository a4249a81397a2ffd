#include "core/results/Catalogue.h"

#include <algorithm>
#include <climits>
#include <charconv>
#include <numeric>
#include <string_view>

#include "core/results/CatalogueKeys.h"
#include "core/results/ErrorCodes.h"
#include "core/results/SelvarReader.h"
#include "core/util/CodePage.h"

namespace trendix {

namespace {

// A plain decimal integer as the name rule writes it ("0", "12", "-3").
bool IsPlainInteger(std::string_view s, int32_t& value) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(b, e, value);
  if (ec != std::errc() || ptr != e) return false;
  return std::to_string(value) == s;
}

void ReplaceFirstDot(std::string& stem) {
  const size_t d = stem.find('.');
  if (d != std::string::npos) stem[d] = '_';
}

// Names and stems of one key's columns in column order.
void NameKeyColumns(const KeyLayout& key, const KeyParts& parts, bool verbatimSingle, TextList& names,
                    TextList& stems) {
  if (key.size == 0) return;  // an inverted range: no columns, however long the other range
  const std::string& text = parts.text;
  const IndexStruct& x = key.ix;
  const int64_t ni = std::max<int64_t>(0, int64_t{x.i2} - x.i1 + 1);
  const int64_t nk = std::max<int64_t>(0, int64_t{x.k2} - x.k1 + 1);
  const bool ownI = x.i1 < 0 || x.i2 < 0;
  const bool ownK = x.k1 < 0 && x.k2 < 0;
  for (int64_t kk = 0; kk < nk; ++kk) {
    const std::string ks = ownK ? parts.ownSecond : std::to_string(int64_t{x.k1} + kk);
    for (int64_t ii = 0; ii < ni; ++ii) {
      std::string name, stem;
      if (!parts.hasParen) {
        name = stem = text;
      } else {
        const std::string is = ownI ? (parts.hasComma ? parts.ownFirst : parts.ownOnly)
                                    : std::to_string(int64_t{x.i1} + ii);
        if (parts.hasComma) {
          name = parts.prefix + "(" + is + "," + ks + ")";
          stem = parts.prefix + "_" + is + "_" + ks;
        } else {
          name = parts.prefix + "(" + is + ")";
          stem = parts.prefix + "_" + is;
        }
      }
      if (verbatimSingle && name != text) {
        // A table column whose name the index rules cannot rebuild keeps
        // its own text.
        name = text;
        stem = StemOfName(text);
      } else {
        ReplaceFirstDot(stem);
      }
      names.push_back(name);
      stems.push_back(stem);
    }
  }
}

}  // namespace

KeyParts SplitKeyText(const std::string& text, size_t lastChar) {
  KeyParts p;
  p.text = text;
  const size_t open = text.find('(');
  p.hasParen = open != std::string::npos;
  if (!p.hasParen) {
    p.prefix = text;
    return p;
  }
  p.prefix = text.substr(0, open);
  // The own text of a one-index key: between "(" and the last character.
  if (text.size() >= open + 1 + lastChar) p.ownOnly = text.substr(open + 1, text.size() - open - 1 - lastChar);
  const size_t comma = text.find(',', open + 1);
  p.hasComma = comma != std::string::npos;
  if (p.hasComma) {
    p.ownFirst = text.substr(open + 1, comma - open - 1);
    if (text.size() >= comma + 1 + lastChar)
      p.ownSecond = text.substr(comma + 1, text.size() - comma - 1 - lastChar);
  }
  return p;
}

KeyParts KeyPartsUtf8(std::string_view raw) {
  // "(" and "," are single bytes in both encodings, so only the width of
  // the last character differs.
  const std::string text = Cp1251ToUtf8(raw);
  size_t last = text.empty() ? 0 : 1;
  while (last < text.size() && (static_cast<unsigned char>(text[text.size() - last]) & 0xC0) == 0x80) ++last;
  return SplitKeyText(text, last);
}

std::string StemOfName(const std::string& name) {
  std::string stem;
  stem.reserve(name.size());
  for (char ch : name) {
    if (ch == '(' || ch == ',')
      stem += '_';
    else if (ch != ')')
      stem += ch;
  }
  ReplaceFirstDot(stem);
  return stem;
}

KeyColumns::KeyColumns(const LoadedFile& file) : table_(&file.IndexTable) {
  if (file.KeyCount <= 0) return;
  CheckKeyIndex(file.path, file.IndexTable, file.KeyCount, file.IndexLen, file.ValueCount);
  count_ = file.KeyCount;
  m_ = file.IndexLen / file.KeyCount;
  // The first columns are kept only when some key has other than one.
  int64_t first = 0;
  for (int32_t n = 0; n < count_; ++n) {
    const int64_t size = Size(Ranges(n));
    if (size != 1 && firsts_.empty()) {
      firsts_.resize(static_cast<size_t>(count_));
      std::iota(firsts_.begin(), firsts_.begin() + n, 0);
    }
    if (!firsts_.empty()) firsts_[static_cast<size_t>(n)] = static_cast<int32_t>(first);
    first += size;  // bounded by ValueCount, checked above
  }
  total_ = first;
}

IndexStruct KeyColumns::Ranges(int32_t n) const {
  const int32_t* g = table_->data() + static_cast<size_t>(n) * static_cast<size_t>(m_);
  return {g[2], g[3], g[4], g[5]};
}

int64_t KeyColumns::Size(const IndexStruct& x) {
  const int64_t ni = std::max<int64_t>(0, int64_t{x.i2} - x.i1 + 1);
  const int64_t nk = std::max<int64_t>(0, int64_t{x.k2} - x.k1 + 1);
  return ni * nk;
}

KeyLayout KeyColumns::operator[](int32_t n) const {
  KeyLayout k;
  k.ix = Ranges(n);
  k.size = Size(k.ix);
  k.first = First(n);
  return k;
}

std::vector<KeyLayout> KeyLayouts(const LoadedFile& file) {
  const KeyColumns keys(file);
  std::vector<KeyLayout> out(static_cast<size_t>(keys.Count()));
  for (int32_t n = 0; n < keys.Count(); ++n) out[static_cast<size_t>(n)] = keys[n];
  return out;
}

namespace {

// The first byte of a raw field, then the bytes up to, not including, the
// first blank or NUL: a key whose field starts with a blank keeps that blank
// and the word after it. A NUL in front means the field is empty.
std::string_view FieldView(std::string_view field) {
  if (field.empty() || field[0] == '\0') return {};
  size_t n = 1;
  while (n < field.size() && field[n] != ' ' && field[n] != '\0') ++n;
  return field.substr(0, n);
}

// Which member of the key list the texts are taken from, decided by the
// first key: 40 (st40), 60 (st60) or 0 (none).
int TextMember(int fileKind, const KeyTextList& keyNames) {
  if (keyNames.size() < 2) return 0;
  const StrType first = keyNames[1];
  if (fileKind == 2) return !first.st40.empty() ? 40 : !first.st60.empty() ? 60 : 0;
  return !first.st60.empty() && first.st60[0] != '\0' ? 60 : 40;
}

// KeyText without a copy: a view into the key's stored text.
std::string_view KeyTextView(int fileKind, const KeyTextList& keyNames, int n) {
  if (n < 1 || static_cast<size_t>(n) >= keyNames.size()) return {};
  const StrType key = keyNames[static_cast<size_t>(n)];
  const int member = TextMember(fileKind, keyNames);
  const std::string_view text = member == 60 ? key.st60 : member == 40 ? key.st40 : std::string_view();
  return fileKind == 2 ? text : FieldView(text);
}

// The raw texts of all keys (0-based), read from the key list as needed: a
// table's names are its texts as they stand; of a Selvar field only the
// length of its text is kept (4 bytes a key instead of a 16-byte view).
class RawKeyTexts {
 public:
  RawKeyTexts(const LoadedFile& file, size_t count) : count_(count) {
    const int kind = static_cast<int>(file.FileKind);
    const int member = TextMember(kind, file.KeyNames);
    const size_t stored = std::min(count, file.KeyNames.size() > 0 ? file.KeyNames.size() - 1 : 0);
    if (member == 0 || stored == 0) return;
    texts_ = &file.KeyNames;
    member_ = member;
    stored_ = stored;
    if (kind == 2) return;
    lengths_.resize(stored);
    for (size_t n = 0; n < stored; ++n) lengths_[n] = static_cast<uint32_t>(FieldView(Member(n)).size());
  }
  std::string_view operator()(size_t n) const {
    if (n >= stored_) return {};
    const std::string_view text = Member(n);
    return lengths_.empty() ? text : text.substr(0, lengths_[n]);
  }
  size_t Count() const { return count_; }

 private:
  std::string_view Member(size_t n) const {
    const StrType key = (*texts_)[n + 1];
    return member_ == 60 ? key.st60 : key.st40;
  }
  const KeyTextList* texts_ = nullptr;
  int member_ = 0;
  size_t count_ = 0, stored_ = 0;
  std::vector<uint32_t> lengths_;
};

bool IsAscii(std::string_view s) {
  for (char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}

}  // namespace

std::string KeyText(int fileKind, const KeyTextList& keyNames, int n) {
  return std::string(KeyTextView(fileKind, keyNames, n));
}

IndexStruct IndexForName(const std::string& text) {
  IndexStruct x{1, 1, 1, 1};
  const KeyParts p = SplitKeyText(text);
  if (!p.hasParen) return x;
  // A plain non-negative number is written back as it stands; any other
  // index text needs the negative range that copies the key's own text.
  auto index = [](const std::string& own) {
    int32_t v = 0;
    return IsPlainInteger(own, v) && v >= 0 ? v : -1;
  };
  if (!p.hasComma) {
    x.i1 = x.i2 = index(p.ownOnly);
    return x;
  }
  x.i1 = x.i2 = index(p.ownFirst);
  x.k1 = x.k2 = index(p.ownSecond);
  return x;
}

Catalogue BuildCatalogue(bool compareMode, const LoadedFile& file) {
  Catalogue c;
  // Per key nothing is held but what the file holds already (the key texts
  // and the index table) and, for Selvar fields, a text length; the pieces
  // of a key text are made when the key is named (and again for the few
  // array keys that have profiles). Names and stems go into text lists.
  const KeyColumns keys(file);
  const int64_t parCount = keys.Total();
  c.ParCount = static_cast<int32_t>(parCount);
  const RawKeyTexts raw(file, static_cast<size_t>(keys.Count()));

  // Ordinal on the code page bytes; equal texts keep file order.
  std::vector<int32_t> order(static_cast<size_t>(keys.Count()));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return raw(static_cast<size_t>(a)) < raw(static_cast<size_t>(b)); });

  if (!compareMode)
    BuildProfiles([&](int32_t n) { return keys[n]; }, [&](int32_t n) { return KeyPartsUtf8(raw(static_cast<size_t>(n))); },
                  order, c);

  size_t bytes = 0;
  for (int32_t n = 0; n < keys.Count(); ++n) bytes += raw(static_cast<size_t>(n)).size();
  c.ParName.reserve(static_cast<size_t>(parCount), bytes);
  c.ParStem.reserve(static_cast<size_t>(parCount), bytes);
  std::string stem;
  for (int32_t n = 0; n < keys.Count(); ++n) {
    const std::string_view text = raw(static_cast<size_t>(n));
    const KeyLayout key = keys[n];
    if (key.size == 1 && text.find('(') == std::string_view::npos && IsAscii(text)) {
      // The common one-column key without indices: its name is its text,
      // its stem the text with the first "." made "_".
      c.ParName.push_back(text);
      stem.assign(text);
      ReplaceFirstDot(stem);
      c.ParStem.push_back(stem);
      continue;
    }
    NameKeyColumns(key, KeyPartsUtf8(text), file.FileKind == FileType::TextTable && key.size == 1, c.ParName,
                   c.ParStem);
  }

  if (keys.Unit()) {
    c.SortOrder = std::move(order);
    return c;
  }
  c.SortOrder.reserve(static_cast<size_t>(parCount));
  for (int32_t n : order) {
    const KeyLayout k = keys[n];
    for (int64_t j = 0; j < k.size; ++j) c.SortOrder.push_back(static_cast<int32_t>(k.first + j));
  }
  return c;
}

ListMaps SingleFileList(const Catalogue& c1) {
  ListMaps m;
  m.ListCount = c1.ParCount;
  m.ListPar1 = c1.SortOrder;
  m.NativePar1.resize(static_cast<size_t>(c1.ParCount));
  std::iota(m.NativePar1.begin(), m.NativePar1.end(), 0);
  return m;
}

ListMaps MatchCatalogues(const Catalogue& c1, const Catalogue& c2) {
  ListMaps m;
  // The first column of each name in file 2's alphabetical order: the same
  // pairing as searching that order from its start, without the square cost.
  // File 2's names sorted with their rank in that order (one flat array,
  // no node per name): the first of equal names has the lowest rank.
  std::vector<std::pair<std::string_view, int32_t>> byName;
  byName.reserve(c2.SortOrder.size());
  for (size_t rank = 0; rank < c2.SortOrder.size(); ++rank)
    byName.push_back({c2.ParName[static_cast<size_t>(c2.SortOrder[rank])], static_cast<int32_t>(rank)});
  std::sort(byName.begin(), byName.end());
  for (int32_t col : c1.SortOrder) {
    const std::string_view name = c1.ParName[static_cast<size_t>(col)];
    const auto it = std::lower_bound(byName.begin(), byName.end(), std::pair<std::string_view, int32_t>{name, INT32_MIN});
    if (it == byName.end() || it->first != name) continue;
    m.ListPar1.push_back(col);
    m.ListPar2.push_back(c2.SortOrder[static_cast<size_t>(it->second)]);
  }
  m.ListCount = static_cast<int32_t>(m.ListPar1.size());
  m.NativePar1 = m.ListPar1;
  m.NativePar2 = m.ListPar2;
  std::sort(m.NativePar1.begin(), m.NativePar1.end());
  std::sort(m.NativePar2.begin(), m.NativePar2.end());
  return m;
}

bool NamesEqual(const Catalogue& c1, const Catalogue& c2) { return c1.ParName == c2.ParName; }

bool SameLists(const LoadedFile& f1, const LoadedFile& f2, const Catalogue& c1, const Catalogue& c2) {
  if (f1.ValueCount != f2.ValueCount || f1.KeyCount != f2.KeyCount || f1.IndexLen != f2.IndexLen ||
      f1.TitleLen != f2.TitleLen)
    return false;
  return NamesEqual(c1, c2);
}

ListState PrepareList(bool compareMode, const Catalogue& c1, const ListMaps& maps) {
  ListState s;
  s.ParColor.assign(static_cast<size_t>(c1.ParCount), 0u);
  s.ParScale.assign(static_cast<size_t>(c1.ParCount), ScaleStruct{});
  s.SlotPar.assign(compareMode ? 3u : static_cast<size_t>(maps.ListCount) + 1, -1);
  s.RowPar1 = maps.NativePar1;
  if (compareMode) s.RowPar2 = maps.NativePar2;
  return s;
}

std::string KeysLogLine(bool compareMode, const ListMaps& maps, int32_t parCount1, int32_t parCount2) {
  if (!compareMode) return ">> " + std::to_string(maps.ListCount) + " keys.";
  const int64_t all = int64_t{parCount1} + parCount2 - maps.ListCount;
  return ">> " + std::to_string(maps.ListCount) + "/" + std::to_string(all) + " intersection keys.";
}

FileType FileKind(const std::string& name) {
  if (name.size() < 4) return FileType::Selvar;
  std::string tail = name.substr(name.size() - 4);
  for (char& ch : tail)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  if (tail == ".TDX") return FileType::Project;
  if (tail == ".TXT" || tail == ".DAT") return FileType::TextTable;
  if (tail == ".PL0") return FileType::Pl0;
  return FileType::Selvar;
}

}  // namespace trendix
