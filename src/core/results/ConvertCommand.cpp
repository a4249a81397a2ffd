#include "core/results/ConvertCommand.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unordered_set>
#include <vector>

#include "core/output/TextFileOut.h"
#include "core/results/Catalogue.h"
#include "core/results/ErrorCodes.h"
#include "core/results/OldFortranConverter.h"
#include "core/results/SelvarReader.h"
#include "core/results/SelvarWriter.h"
#include "core/util/CodePage.h"

namespace trendix {

namespace {

std::string Field(const std::string& text, size_t len) {
  std::string s = text.substr(0, len);
  s.resize(len, ' ');
  return s;
}

}  // namespace

void RefuseSameFile(const std::string& in, const std::string& out) {
  if (SameFile(in, out))
    throw FileError(out, "Cannot write file: it is the input " + in + " itself (the same file by another name)");
}

bool ConvertOldLayoutFile(const std::string& path, const std::string& outPath) {
  RefuseSameFile(path, outPath);
  const LayoutInfo li = DetectLayout(path);
  if (li.code > 0) throw CodedError(li.code);
  if (!li.oldSegmented) return false;
  int code = 0;
  ConvertOldFortran(path, li.w, outPath, code);
  if (code > 0) throw CodedError(code);
  return true;
}

namespace {

// The key text a table column gets in the binary layout: the reader of
// that layout ends a key text at its first blank (or NUL), so blanks and
// control bytes become "_"; the field width cuts the rest.
std::string KeyTextFor(const std::string& name, size_t width) {
  std::string t = name.substr(0, width);
  for (char& ch : t)
    if (static_cast<unsigned char>(ch) <= ' ' || ch == 0x7F) ch = '_';
  return t;
}

// A renamed text that the key rules take back as it stands: no index
// brackets, and a "~k" suffix within the field.
std::string Suffixed(const std::string& text, int k, size_t width) {
  std::string base = text;
  for (char& ch : base)
    if (ch == '(' || ch == ')' || ch == ',') ch = '_';
  const std::string suffix = "~" + std::to_string(k);
  if (base.size() + suffix.size() > width) base.resize(width - suffix.size());
  return base + suffix;
}

// The header of the converted file for the given key texts, as the Selvar
// reader stores it, so that the catalogue names its columns exactly as a
// later load will.
LoadedFile ConvertedHeader(const LoadedFile& t, const std::vector<std::string>& texts, bool wide) {
  LoadedFile h;
  h.path = t.path;
  h.FileKind = FileType::Selvar;
  h.KeyCount = t.KeyCount;
  h.IndexLen = t.IndexLen;
  h.ValueCount = t.ValueCount;
  h.ParCount = t.ParCount;
  h.IndexTable = t.IndexTable;
  h.IndexTable.resize(static_cast<size_t>(t.IndexLen) + 1, 0);
  const size_t m = static_cast<size_t>(t.IndexLen / std::max(t.KeyCount, 1));
  h.KeyNames.AppendEmpty(1);
  for (size_t n = 0; n < texts.size(); ++n) {
    const std::string field = Field(texts[n], wide ? 60 : 40);
    if (wide)
      h.KeyNames.push_back({}, field);
    else
      h.KeyNames.push_back(field);
    const IndexStruct x = IndexForName(texts[n]);
    int32_t* g = &h.IndexTable[n * m + 1];
    g[0] = static_cast<int32_t>(n + 1);
    g[1] = x.i1;
    g[2] = x.i2;
    g[3] = x.k1;
    g[4] = x.k2;
  }
  return h;
}

}  // namespace

std::vector<ColumnRename> WriteTableAsBinary(const LoadedFile& t, const std::string& outPath) {
  if (t.Records() < 2) throw CodedError(kOnlyOneRecord);
  RefuseSameFile(t.path, outPath);
  const int32_t keys = t.KeyCount;
  const bool wide = keys > 0 && t.IndexLen / keys == 9;
  const size_t width = wide ? 60 : 40;

  // Names as the table shows them, and as the converted file would show
  // them; where two would meet, the later column gets a "~k" suffix.
  const Catalogue before = BuildCatalogue(false, t);
  std::vector<std::string> texts(static_cast<size_t>(keys));
  for (int32_t n = 1; n <= keys; ++n)
    texts[static_cast<size_t>(n) - 1] = KeyTextFor(KeyText(static_cast<int>(t.FileKind), t.KeyNames, n), width);
  LoadedFile header = ConvertedHeader(t, texts, wide);
  Catalogue after = BuildCatalogue(false, header);
  if (after.ParCount == keys) {
    std::unordered_set<std::string> used;
    for (std::string_view name : after.ParName) used.emplace(name);
    std::unordered_set<std::string_view> seen;
    bool changed = false;
    for (size_t n = 0; n < texts.size(); ++n) {
      if (seen.insert(after.ParName[n]).second) continue;
      for (int k = 2;; ++k) {
        const std::string candidate = Suffixed(texts[n], k, width);
        if (used.count(Cp1251ToUtf8(candidate))) continue;
        texts[n] = candidate;
        used.insert(Cp1251ToUtf8(candidate));
        break;
      }
      changed = true;
    }
    if (changed) {
      header = ConvertedHeader(t, texts, wide);
      after = BuildCatalogue(false, header);
    }
  }
  std::vector<ColumnRename> renamed;
  for (size_t c = 0; c < before.ParName.size() && c < after.ParName.size(); ++c)
    if (before.ParName[c] != after.ParName[c])
      renamed.push_back({static_cast<int32_t>(c + 1), std::string(before.ParName[c]), std::string(after.ParName[c])});

  std::string fields;
  for (const std::string& text : texts) fields += Field(text, width);
  const std::string title = Field(kConvertedTitle, static_cast<size_t>(t.TitleLen));
  {
    TextFileOut out(outPath);
    std::string& buf = out.Buffer();
    buf += BinaryHeaderBytes(t.ValueCount, keys, header.IndexTable, fields, title);
    fields.clear();
    fields.shrink_to_fit();
    const size_t cols = static_cast<size_t>(t.ValueCount - 1);
    std::vector<double> rec(cols + 1);
    for (size_t s = 0; s < t.Time.size(); ++s) {
      rec[0] = t.Time[s];
      const std::span<const double> row = t.Values.Row(s);
      std::copy(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min(cols, row.size())),
                rec.begin() + 1);
      buf.append(reinterpret_cast<const char*>(rec.data()), rec.size() * sizeof(double));
      out.MaybeFlush();
    }
    out.Close();
  }
  return renamed;
}

}  // namespace trendix
