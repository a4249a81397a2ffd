// libFuzzer target: any bytes read as a text table, or as a Selvar file whose
// header goes through the catalogue, end in a code or a FileError, never a
// crash, a hang or a huge allocation. A table that reads is also written in
// the binary layout and read back with unique names. The files live in /tmp
// and are removed at exit.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/results/Catalogue.h"
#include "core/results/ConvertCommand.h"
#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"
#include "core/results/TextDataReader.h"
#include "FuzzDefaults.h"

using namespace trendix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string base = "/tmp/trendix-fuzz-tables-" + std::to_string(::getpid());
  static const std::string table = base + ".dat", selvar = base + ".res", bin = base + ".bin";
  // Nothing stays in /tmp after a run, however it ends normally.
  static const bool cleanup = [] {
    return std::atexit([] {
      for (const std::string& p : {table, selvar, bin}) std::remove(p.c_str());
    }) == 0;
  }();
  (void)cleanup;
  for (const std::string& path : {table, selvar}) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  LoadedFile t;
  if (ReadTextData(table, t) == 0 && t.Records() >= 2) {
    const Catalogue c = BuildCatalogue(false, t);
    if (c.ParCount != t.ValueCount - 1) __builtin_trap();
    WriteTableAsBinary(t, bin);
    LoadedFile b;
    LoadLog log;
    LoadConfig cfg;
    cfg.path = bin;
    const LoadResult r = LoadResultFile(cfg, b, log);
    if (r.code != 0) __builtin_trap();
    StoreHeader(r.header, b);
    const Catalogue cb = BuildCatalogue(false, b);
    if (cb.ParCount != c.ParCount) __builtin_trap();
    // The converted names are unique.
    std::unordered_set<std::string_view> names(cb.ParName.begin(), cb.ParName.end());
    if (names.size() != cb.ParName.size()) __builtin_trap();
    std::remove(bin.c_str());
  }
  try {
    LoadedFile s;
    LoadLog log;
    LoadConfig cfg;
    cfg.path = selvar;
    cfg.seekMode = true;
    const LoadResult r = LoadResultFile(cfg, s, log);
    // The program refuses files of fewer than two records before their
    // catalogue is built; two records bound the header by the file's size.
    if (r.code == 0 && s.Records() >= 2) {
      StoreHeader(r.header, s);
      const Catalogue c = BuildCatalogue(false, s);
      MatchCatalogues(c, BuildCatalogue(true, s));
    }
  } catch (const FileError&) {
  }
  return 0;
}
