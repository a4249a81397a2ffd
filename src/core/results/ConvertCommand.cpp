#include "core/results/ConvertCommand.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/output/TextFileOut.h"
#include "core/results/ErrorCodes.h"
#include "core/results/OldFortranConverter.h"
#include "core/results/SelvarReader.h"
#include "core/results/SelvarWriter.h"

namespace trendix {

namespace {

std::string Field(const std::string& text, size_t len) {
  std::string s = text.substr(0, len);
  s.resize(len, ' ');
  return s;
}

}  // namespace

bool ConvertOldLayoutFile(const std::string& path, const std::string& outPath) {
  const LayoutInfo li = DetectLayout(path);
  if (li.code > 0) throw CodedError(li.code);
  if (!li.oldSegmented) return false;
  int code = 0;
  ConvertOldFortran(path, li.w, outPath, code);
  if (code > 0) throw CodedError(code);
  return true;
}

void WriteTableAsBinary(const LoadedFile& t, const std::string& outPath) {
  const int32_t keys = t.KeyCount;
  const bool wide = keys > 0 && t.IndexLen / keys == 9;
  std::string texts;
  for (int32_t n = 1; n <= keys; ++n) {
    const StrType& k = t.KeyNames[static_cast<size_t>(n)];
    texts += wide ? Field(k.st60, 60) : Field(k.st40, 40);
  }
  IntArray index = t.IndexTable;
  index.resize(static_cast<size_t>(t.IndexLen) + 1, 0);
  const std::string title = Field(kConvertedTitle, static_cast<size_t>(t.TitleLen));

  {
    TextFileOut out(outPath);
    std::string& buf = out.Buffer();
    buf += BinaryHeaderBytes(t.ValueCount, keys, index, texts, title);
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
}

}  // namespace trendix
