/*
 * Runs the info subcommand. It loads one file in seek mode and prints its layout, header fields,
 * record count, time range and parameter count, either as one JSON object or as aligned text
 * lines.
 */
#include <iostream>

#include "CliArgs.h"
#include "CliFiles.h"
#include "Commands.h"
#include "Json.h"
#include "core/results/ErrorCodes.h"

namespace trendix::cli {

int RunInfo(const Args& args) {
  CliArgs a(args, {"--json"}, {});
  if (a.Positional().size() != 1) throw UsageError("info needs one FILE");
  // Seek mode: only the times are read, whatever the file's size.
  const CliFile c = LoadForCli(a.Positional()[0], true);
  const LoadedFile& f = c.file;
  // An empty time axis reports 0 as both start and final time.
  const double start = f.Time.empty() ? 0 : f.Time.front();
  const double final = f.Time.empty() ? 0 : f.Time.back();
  if (a.Flag("--json")) {
    std::cout << "{\"layout\": " << JsonString(c.layout) << ", \"marker_width\": " << f.MarkerLen
              << ", \"value_count\": " << f.ValueCount << ", \"key_count\": " << f.KeyCount
              << ", \"index_len\": " << f.IndexLen << ", \"title\": " << JsonString(f.Title)
              << ", \"records\": " << f.Records() << ", \"start_time\": " << JsonNumber(start)
              << ", \"final_time\": " << JsonNumber(final) << ", \"parameters\": " << f.ParCount << "}\n";
    return 0;
  }
  // The text form also formats the times with JsonNumber, so both outputs show the same digits.
  std::cout << "layout:       " << c.layout << "\n"
            << "marker width: " << f.MarkerLen << "\n"
            << "value count:  " << f.ValueCount << "\n"
            << "key count:    " << f.KeyCount << "\n"
            << "index length: " << f.IndexLen << "\n"
            << "title:        " << f.Title << "\n"
            << "records:      " << f.Records() << "\n"
            << "start time:   " << JsonNumber(start) << "\n"
            << "final time:   " << JsonNumber(final) << "\n"
            << "parameters:   " << f.ParCount << "\n";
  return 0;
}

}  // namespace trendix::cli
