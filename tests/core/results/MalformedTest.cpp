/*
 * Feeds hand-built or cut byte strings to LoadResultFile and checks how each malformed header
 * ends. It must end in a numeric result code, or in a FileError whose text contains the file's
 * path. Outcome reduces every load to one string (a code, a record count or an error text), so the
 * cases only compare prefixes. The second test cuts a valid old segmented file at several offsets
 * and checks that only the input file stays in the directory.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Fixtures.h"
#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"

namespace trendix {
namespace {

using test::TempDir;

// Packs each integer as its 4 raw bytes in host byte order, so Ints({2, 1, 6, 78}) gives 16 bytes
// for the headers below.
std::string Ints(std::initializer_list<int32_t> v) {
  std::string s;
  for (int32_t x : v) s.append(reinterpret_cast<const char*>(&x), 4);
  return s;
}

// Loads a file made of the given bytes: the code, or the error text.
std::string Outcome(const TempDir& dir, const std::string& bytes) {
  // Every call overwrites the same bad.res, which is why the cut-file test can expect exactly one
  // file in the directory.
  const std::string path = dir.Path("bad.res");
  test::WriteBytes(path, bytes);
  LoadedFile f;
  LoadLog log;
  LoadConfig cfg;
  cfg.path = path;
  try {
    const LoadResult r = LoadResultFile(cfg, f, log);
    // A nonzero code wins over the record count; a zero code reports the records loaded, which is
    // how the oversized ValueCount case yields "records 0".
    if (r.code) return "code " + std::to_string(r.code);
    return "records " + std::to_string(f.Records());
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << "error must name the file: " << e.what();
    return std::string("error ") + e.what();
  }
}

TEST(Malformed, HeadersEndInACodeOrAnErrorNamingTheFile) {
  TempDir dir;
  const std::string title(78, ' ');
  const std::string key40(40, ' ');
  struct Case {
    const char* what;
    std::string bytes;
    const char* expect;  // prefix of the outcome
  } cases[] = {
      {"shorter than 4 bytes", "ab", "code 3"},
      {"no layout fits", std::string(300, 'x'), "code 1000"},
      {"KeyCount 0", Ints({2, 0, 6, 78}) + title, "code 1000"},
      {"KeyCount negative", Ints({2, -3, 6, 78}) + title, "code 1000"},
      {"IndexLen negative", Ints({2, 1, -6, 78}) + title, "error Invalid Selvar header: IndexLen"},
      {"index table larger than the file", Ints({2, 1, 600000000, 78}) + title,
       "error Invalid Selvar header: index table"},
      {"key list larger than the file", Ints({2, 5000000, 0, 78}) + title, "error Invalid Selvar header: key list"},
      {"ValueCount negative", Ints({-5, 1, 6, 78, 1, 1, 1, 1, 1, 0}) + key40 + title,
       "error Invalid Selvar header: ValueCount"},
      {"ValueCount the file cannot hold", Ints({2000000000, 1, 6, 78, 1, 1, 1, 1, 1, 0}) + key40 + title,
       "records 0"},
      {"truncated header", Ints({2, 1, 6, 78, 1, 1, 1, 1, 1, 0}) + key40 + title.substr(0, 20),
       "error Invalid Selvar header: key list"},
      {"keys wider than the record", Ints({3, 1, 6, 78, 1, 1, 5, 1, 1, 0}) + key40 + title + std::string(24, '\0'),
       "error Invalid Selvar header: the keys describe 5 columns"},
  };
  for (const Case& c : cases) {
    const std::string got = Outcome(dir, c.bytes);
    // rfind(prefix, 0) is 0 only when the outcome starts with the expected text, so errors may
    // carry further detail.
    EXPECT_EQ(got.rfind(c.expect, 0), 0u) << c.what << ": " << got;
  }
}

TEST(Malformed, OldLayoutCutBeforeItsEndByteLeavesNoCopy) {
  TempDir dir;
  const std::string good = test::MakeFile(dir, "old.res", SelvarLayout::OldSegmented, 0, 4);
  std::string bytes = test::ReadBytes(good);
  std::filesystem::remove(good);
  // Cuts one byte short, 30 bytes short, and at offsets 300 and 200; each must give an error,
  // never a code or a partial load.
  for (size_t cut : {bytes.size() - 1, bytes.size() - 30, size_t{300}, size_t{200}}) {
    const std::string got = Outcome(dir, bytes.substr(0, cut));
    EXPECT_EQ(got.rfind("error ", 0), 0u) << cut << ": " << got;
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"bad.res"}) << "temporary copy left behind";
  }
}

}  // namespace
}  // namespace trendix
