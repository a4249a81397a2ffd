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
void NameKeyColumns(const KeyLayout& key, const KeyParts& parts, bool verbatimSingle,
                    std::vector<std::string>& names, std::vector<std::string>& stems) {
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
      names.push_back(std::move(name));
      stems.push_back(std::move(stem));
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

std::vector<KeyLayout> KeyLayouts(const LoadedFile& file) {
  const int32_t keyCount = file.KeyCount;
  std::vector<KeyLayout> keys;
  if (keyCount <= 0) return keys;
  const int32_t m = file.IndexLen / keyCount;
  CheckKeyIndex(file.path, file.IndexTable, keyCount, file.IndexLen, file.ValueCount);
  keys.resize(static_cast<size_t>(keyCount));
  int64_t first = 0;
  for (int32_t n = 0; n < keyCount; ++n) {
    const size_t b = static_cast<size_t>(n) * m;
    KeyLayout& k = keys[static_cast<size_t>(n)];
    k.ix = {file.IndexTable[b + 2], file.IndexTable[b + 3], file.IndexTable[b + 4], file.IndexTable[b + 5]};
    const int64_t ni = std::max<int64_t>(0, int64_t{k.ix.i2} - k.ix.i1 + 1);
    const int64_t nk = std::max<int64_t>(0, int64_t{k.ix.k2} - k.ix.k1 + 1);
    k.size = ni * nk;  // bounded by the total checked above
    k.first = first;
    first += k.size;
  }
  return keys;
}

std::vector<int32_t> SortedKeys(const std::vector<std::string_view>& rawTexts) {
  std::vector<int32_t> order(rawTexts.size());
  std::iota(order.begin(), order.end(), 0);
  // Ordinal on the code page bytes; equal texts keep file order.
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return rawTexts[static_cast<size_t>(a)] < rawTexts[static_cast<size_t>(b)]; });
  return order;
}

namespace {

// The first byte of a raw field, then the bytes up to, not including, the
// first blank or NUL: a key whose field starts with a blank keeps that blank
// and the word after it. A NUL in front means the field is empty.
std::string_view FieldView(const std::string& field) {
  if (field.empty() || field[0] == '\0') return {};
  size_t n = 1;
  while (n < field.size() && field[n] != ' ' && field[n] != '\0') ++n;
  return std::string_view(field).substr(0, n);
}

// KeyText without a copy: a view into the key's stored text.
std::string_view KeyTextView(int fileKind, const std::vector<StrType>& keyNames, int n) {
  if (n < 1 || static_cast<size_t>(n) >= keyNames.size() || keyNames.size() < 2) return {};
  const StrType& first = keyNames[1];
  const StrType& key = keyNames[static_cast<size_t>(n)];
  if (fileKind == 2) return !first.st40.empty() ? key.st40 : !first.st60.empty() ? key.st60 : std::string_view();
  if (!first.st60.empty() && first.st60[0] != '\0') return FieldView(key.st60);
  return FieldView(key.st40);
}

}  // namespace

std::string KeyText(int fileKind, const std::vector<StrType>& keyNames, int n) {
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
  const std::vector<KeyLayout> keys = KeyLayouts(file);
  int64_t parCount = 0;
  for (const KeyLayout& k : keys) parCount += k.size;
  c.ParCount = static_cast<int32_t>(parCount);

  // Only the raw texts are held for every key; the pieces of a key text
  // are made when the key is named (and again for the few array keys that
  // have profiles), which keeps the memory per key small.
  std::vector<std::string_view> raw(keys.size());
  for (size_t n = 0; n < keys.size(); ++n)
    raw[n] = KeyTextView(static_cast<int>(file.FileKind), file.KeyNames, static_cast<int>(n + 1));
  const std::vector<int32_t> order = SortedKeys(raw);

  if (!compareMode) BuildProfiles(keys, [&](int32_t n) { return KeyPartsUtf8(raw[static_cast<size_t>(n)]); }, order, c);

  c.ParName.reserve(static_cast<size_t>(parCount));
  c.ParStem.reserve(static_cast<size_t>(parCount));
  for (size_t n = 0; n < keys.size(); ++n)
    NameKeyColumns(keys[n], KeyPartsUtf8(raw[n]), file.FileKind == FileType::TextTable && keys[n].size == 1,
                   c.ParName, c.ParStem);

  c.SortOrder.reserve(static_cast<size_t>(parCount));
  for (int32_t n : order) {
    const KeyLayout& k = keys[static_cast<size_t>(n)];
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
