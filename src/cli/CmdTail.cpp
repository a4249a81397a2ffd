/*
 * Runs the tail subcommand, which follows a growing Selvar file. It prints a header line, then
 * polls the file at the chosen interval. Each new complete record prints as its time and the
 * chosen columns. Records already in the file are skipped. The loop ends on SIGINT or SIGTERM or
 * when the file is deleted (status 0), and returns 2 if the file is replaced or cut short.
 */
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "CliArgs.h"
#include "CliFiles.h"
#include "Commands.h"
#include "core/session/FollowRun.h"
#include "core/util/NumberFormat.h"

namespace trendix::cli {

namespace {

// sig_atomic_t is the type a signal handler can set portably; volatile makes the loop read it
// afresh on each test.
volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) { gStop = 1; }

// One record's values (time first) read with a fresh handle, so that the
// writer is never held up and a partial last record is never read.
bool ReadRecord(const std::string& path, const RecordGeometry& g, int64_t r, std::vector<double>& rec) {
  std::ifstream f(path, std::ios::binary);
  // The values start g.w bytes into the record, after its leading field.
  f.seekg(g.RecordStart(r) + g.w);
  f.read(reinterpret_cast<char*>(rec.data()), static_cast<std::streamsize>(rec.size() * sizeof(double)));
  // A short read, as with a record not yet fully written, leaves the stream failed and returns
  // false.
  return static_cast<bool>(f);
}

}  // namespace

int RunTail(const Args& args) {
  CliArgs a(args, {}, {"--param", "--interval"});
  if (a.Positional().size() != 1) throw UsageError("tail needs one FILE");
  const std::string path = a.Positional()[0];
  const double interval = a.Real("--interval", 1.0);
  // The negated test also rejects NaN, which would pass a plain range check written the other way.
  if (!(interval >= 0.01 && interval <= 3600)) throw UsageError("--interval wants seconds between 0.01 and 3600");
  const CliFile c = LoadForCli(path, true);
  if (c.file.FileKind != FileType::Selvar || c.file.OldSegmented)
    throw std::runtime_error("tail follows Selvar files in the binary or unformatted layout: " + path);
  const Catalogue cat = CatalogueOf(c);
  std::vector<int> columns;
  std::vector<std::string> names = a.Values("--param");
  for (const std::string& name : names) {
    int column = -1;
    for (int32_t col = 0; col < cat.ParCount && column < 0; ++col)
      if (cat.ParName[static_cast<size_t>(col)] == name) column = col;
    if (column < 0) throw std::runtime_error("no parameter named '" + name + "' in " + path);
    columns.push_back(column);
  }
  const RecordGeometry g = GeometryOf(c.header, false);
  // Holds one record's values with the time first, so column col is at position col + 1.
  std::vector<double> rec(static_cast<size_t>(g.valueCount));
  FileStamp stamp = StampOf(path);
  // Records already in the file are not printed: like `tail -f -n 0`.
  int64_t next = (stamp.size - g.headerEnd) / g.RecordLen();

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::cout << "time";
  for (const std::string& n : names) std::cout << '\t' << n;
  std::cout << std::endl;
  // The interval is truncated to whole milliseconds; for example, 0.0155 s becomes 15 ms.
  const auto pause = std::chrono::milliseconds(static_cast<int64_t>(interval * 1000));
  while (!gStop) {
    const FileStamp now = StampOf(path);
    if (!now.exists) {
      std::cerr << "tail: " << path << " was deleted\n";
      return 0;
    }
    if (NextFollowStep(stamp, now) == FollowStep::Reload) {
      std::cerr << "error: " << path << " was replaced or cut short\n";
      return 2;
    }
    stamp = now;
    const int64_t complete = (now.size - g.headerEnd) / g.RecordLen();
    for (; next < complete && !gStop; ++next) {
      // A failed read ends this poll without advancing next, so the record is tried again on the
      // next one.
      if (!ReadRecord(path, g, next, rec)) break;
      std::cout << FormatShortest(rec[0]);
      for (int col : columns) std::cout << '\t' << FormatShortest(rec[static_cast<size_t>(col) + 1]);
      std::cout << '\n';
    }
    std::cout.flush();
    // Sleep in short steps so that Ctrl+C ends at once.
    for (auto slept = std::chrono::milliseconds(0); slept < pause && !gStop; slept += std::chrono::milliseconds(10))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

}  // namespace trendix::cli
