/*
 * Runs the plain compare subcommand. It checks that there are two input files and sends any report
 * option to RunCompareReport. Otherwise it loads both files streamed and uses PrepareCompare to
 * check that their time axes match. RunCompare then grades each parameter the two lists share. The
 * results print either as one JSON object or as an aligned table followed by the run's log line,
 * and the exit status is 1 when any parameter failed.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "CliArgs.h"
#include "CliPairs.h"
#include "CliFiles.h"
#include "Commands.h"
#include "Json.h"
#include "core/analysis/ComparePrep.h"
#include "core/analysis/CompareRun.h"
#include "core/analysis/FftInput.h"
#include "core/analysis/TimeAxes.h"
#include "core/results/Catalogue.h"
#include "core/results/ErrorCodes.h"
#include "core/util/NumberFormat.h"
#include "core/util/Rounding.h"

namespace trendix::cli {

namespace {

// Turns a grade flag into verdict text: any negative flag passes, zero is a peak-difference
// failure and any positive value is an RMS or FFT failure.
const char* Verdict(int32_t flag) {
  if (flag < 0) return "pass";
  return flag == 0 ? "FAIL (peak difference)" : "FAIL (RMS/FFT)";
}

// Left-justifies s in a field of the given width; a longer string is returned whole, not cut, so
// the field grows past the width.
std::string Pad(std::string_view s, size_t width) { return std::string(s) + std::string(width > s.size() ? width - s.size() : 0, ' '); }

}  // namespace

int RunCompareCommand(const Args& args) {
  // The first list holds the switches and the second the options that take a value, as in "--fft
  // X".
  CliArgs a(args, {"--json", "--no-fft", "--seek", "--first-divergence", "--resample"},
            {"--fft", "--rms", "--peak", "--cutoff", "--mode", "--junit", "--html", "--thresholds"});
  if (a.Positional().size() != 2) throw UsageError("compare needs two FILEs");
  // The criteria are read before the branch, so the report path and the plain path grade with the
  // same limits.
  const CriteriaConfig config = ReportCriteria(a);
  if (WantsCompareReport(a)) return RunCompareReport(a, config);
  const bool seek = a.Flag("--seek");
  const std::string& path1 = a.Positional()[0];
  const std::string& path2 = a.Positional()[1];
  // Both inputs are checked before either is loaded, so a bad second file fails before any data is
  // read.
  if (seek) {
    // An old segmented file is read through a temporary converted copy, which
    // is gone by the time its columns are wanted.
    for (const std::string& p : {path1, path2}) {
      CheckInput(p);
      const LayoutInfo li = DetectLayout(p);
      // Only a successful layout detection (code 0) that reports an old segmented file is
      // rejected.
      if (li.code == 0 && li.oldSegmented) throw CodedError(kOldFortranInSeek);
    }
  }
  const CliFile c1 = LoadStreamed(path1);
  const CliFile c2 = LoadStreamed(path2);
  const LoadedFile& f1 = c1.file;
  const LoadedFile& f2 = c2.file;
  RequireTimeAxis(f1);
  RequireTimeAxis(f2);

  ComparePrep prep = PrepareCompare(f1, f2);
  // The checks run in this order: an axis error code first, then differing time axes, then any
  // other preparation error.
  if (prep.axes.code != 0) throw CodedError(prep.axes.code);
  if (!prep.axes.SameTime) throw std::runtime_error(std::string("time axes differ: ") + kTimeAxesDifferLine);
  if (prep.code != 0) throw CodedError(prep.code);
  const Catalogue& cat1 = prep.Cat1;
  const bool sameLists = prep.SameLists;
  const ListMaps& maps = prep.Maps;

  CompareRunInput in;
  in.File1 = &f1;
  in.File2 = &f2;
  in.Maps = &maps;
  in.ParCount1 = cat1.ParCount;
  // N is the length of the common time axis, so both files are graded over the same points.
  in.N = prep.axes.CommonTime.size();
  in.Config = config;
  const CompareRunResult res = trendix::RunCompare(in);

  if (a.Flag("--json")) {
    std::cout << "{\"same_time\": true, \"same_lists\": " << (sameLists ? "true" : "false")
              << ", \"common\": " << maps.ListCount << ", \"failed\": " << res.FailureCount << ", \"parameters\": [";
    for (int i = 0; i < maps.ListCount; ++i) {
      const SeriesGrade& g = res.Grades[static_cast<size_t>(i)];
      // Rows follow the list order; each name comes from the first file's catalogue through
      // ListPar1.
      std::cout << (i ? ",\n  " : "\n  ") << "{\"name\": " << JsonString(cat1.ParName[maps.ListPar1[i]])
                << ", \"rms\": " << JsonNumber(g.rms) << ", \"fft\": " << JsonNumber(g.fft)
                << ", \"flag\": " << g.flag << "}";
    }
    std::cout << "]}\n";
  } else {
    // Width starts at 9, the length of "Parameter", so the header always fits; names of up to 9
    // characters leave it at 9.
    size_t width = 9;
    for (int i = 0; i < maps.ListCount; ++i) width = std::max(width, cat1.ParName[maps.ListPar1[i]].size());
    std::cout << "Same parameter lists: " << (sameLists ? "yes" : "no") << "\n"
              << "Common parameters: " << maps.ListCount << "\n"
              << "Compared points: " << in.N << "\n"
              << "Criteria: FFT " << FormatGeneral(config.FftLimit) << ", RMS " << FormatGeneral(config.RmsLimit)
              << " %, peak " << FormatGeneral(config.PeakLimit) << " %, cut-off " << FormatGeneral(config.CutOff)
              << ", " << (!config.DoFft ? "no FFT" : CriteriaModeCaption(config.Mode))
              << "\n\n";
    std::cout << "  " << Pad("Parameter", width) << "  " << Pad("RMS %", 12) << "  " << Pad("FFT", 12)
              << "  Verdict\n";
    for (int i = 0; i < maps.ListCount; ++i) {
      const SeriesGrade& g = res.Grades[static_cast<size_t>(i)];
      // A leading "* " marks each failed row; passing rows get two blanks so the columns stay
      // aligned.
      std::cout << (g.Failed() ? "* " : "  ") << Pad(cat1.ParName[maps.ListPar1[i]], width) << "  "
                << Pad(FormatCriteriaValue(g.rms), 12) << "  " << Pad(FormatCriteriaValue(g.fft), 12) << "  " << Verdict(g.flag) << "\n";
    }
    std::cout << "\n" << res.LogLine << "\n";
  }
  // Status 1 means at least one parameter failed; thrown errors become status 2 in main.
  return res.FailureCount > 0 ? 1 : 0;
}

}  // namespace trendix::cli
