// libFuzzer target: any bytes given to the reader end in a code or a
// FileError, never a crash, a hang or a huge allocation.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"
#include "FuzzDefaults.h"

using namespace trendix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/trendix-fuzz-" + std::to_string(::getpid()) + ".res";
  static const bool cleanup = [] { return std::atexit([] { std::remove(path.c_str()); }) == 0; }();
  (void)cleanup;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  for (bool seek : {false, true}) {
    for (bool skip : {false, true}) {
      try {
        LoadedFile file;
        LoadLog log;
        LoadConfig c;
        c.path = path;
        c.seekMode = seek;
        c.skipFirst = skip;
        c.tooBig = !seek && skip;  // exercise the part plan too
        c.partSizeMB = 1;
        const LoadResult r = LoadResultFile(c, file, log);
        if (r.code == 0 && file.Records() > 0) {
          StoreHeader(r.header, file);
          std::vector<double> col(file.Time.size());
          ReadColumnOf(file, file.ParCount > 0 ? file.ParCount - 1 : -1, col);
        }
      } catch (const FileError&) {
      }
    }
  }
  return 0;
}
