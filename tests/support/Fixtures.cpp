/*
 * Builds the files the tests work on: a temporary directory that removes itself, Selvar files
 * written from a fixed key list and a per-record formula, and loaded views of those files.
 * MakeFile puts RecordTime in slot 0 of each record and CellValue in every later slot, so a test
 * can recompute any expected value from only the record and the column. Load reads the file back
 * through the result loader and stores its header.
 */
#include "Fixtures.h"

#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"

namespace trendix::test {

// mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, NUL-terminated copy of
// the template rather than the string's own buffer.
TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "trendix-test-XXXXXX").string();
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = buf.data();
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::vector<std::string> TempDir::Files() const {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) out.push_back(e.path().filename().string());
  // The names are sorted so tests can compare them against a fixed list whatever order the
  // directory yields.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<KeySpec> SmallModelKeys() {
  return {
      {"TEMP", 1, 1, 1, 1},
      {"P.CH6(I)", 1, 3, 1, 1},
      {"VOID.CH(I,K)", 1, 2, 1, 2},
      {"FLOW", 1, 1, 1, 1},
  };
}

// For example, record 3, column 1 gives 2000 + 1.5 - 3 = 1998.5: the column term steps by 1000 and
// the record term by 0.5.
double CellValue(int64_t r, int c) { return 1000.0 * (c + 1) + 0.5 * static_cast<double>(r) - 3.0; }
double RecordTime(int64_t r) { return 0.25 * static_cast<double>(r); }

std::string MakeFile(const TempDir& dir, const std::string& name, SelvarLayout layout, int markerWidth,
                     int64_t records, std::vector<KeySpec> keys, int intsPerKey) {
  SelvarContent c;
  c.keys = std::move(keys);
  c.intsPerKey = intsPerKey;
  c.title = "Test model " + name;
  c.records = records;
  const int32_t vc = c.ValueCount();
  // Slot 0 is the time, and columns 0 to vc-2 land in slots 1 to vc-1, so CellValue's column index
  // is one less than the slot.
  c.fill = [vc](int64_t r, double* rec) {
    rec[0] = RecordTime(r);
    for (int col = 0; col < vc - 1; ++col) rec[col + 1] = CellValue(r, col);
  };
  WriteOptions o;
  o.layout = layout;
  o.markerWidth = markerWidth;
  const std::string path = dir.Path(name);
  WriteSelvar(path, c, o);
  return path;
}

LoadedFile Load(const std::string& path, bool seek) {
  LoadConfig config;
  config.path = path;
  config.seekMode = seek;
  LoadedFile f;
  LoadLog log;
  const LoadResult r = LoadResultFile(config, f, log);
  // A failed load is only recorded as a test failure; the header is still stored and the file
  // still returned.
  EXPECT_EQ(r.code, 0) << path;
  StoreHeader(r.header, f);
  return f;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace trendix::test
