/*
 * Holds the shared pieces of the commands that grade reference/run pairs. They turn threshold
 * options into a CriteriaConfig and gather a file's size and time. GradeFiles loads and grades one
 * pair, keeping a failure inside the pair when asked. From the graded pairs they derive the exit
 * status and the terminal summary.
 */
#include "CliPairs.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <iostream>

#include "CliFiles.h"
#include "core/analysis/FftInput.h"
#include "core/results/ErrorCodes.h"

namespace trendix::cli {

CriteriaConfig ReportCriteria(const CliArgs& a) {
  FftInputTexts texts;
  texts.AFFTEdit = a.Value("--fft", texts.AFFTEdit);
  texts.RMSEdit = a.Value("--rms", texts.RMSEdit);
  texts.PDCEdit = a.Value("--peak", texts.PDCEdit);
  texts.FilterEdit = a.Value("--cutoff", texts.FilterEdit);
  // The mode defaults to "and". The parsed mode becomes the dialog's radio index, so ParseFftInput
  // sees it as the dialog would.
  const std::string option = a.Value("--mode", "and");
  CriteriaMode mode = CriteriaMode::FftAndRms;
  if (!CriteriaModeOfOption(option, mode)) throw UsageError("--mode takes 'and' or 'or', not '" + option + "'");
  texts.RadioIndex = GroupItemOfMode(mode);
  texts.DoCheck = !a.Flag("--no-fft");
  const FftInputResult r = ParseFftInput(texts, CriteriaConfig{});
  if (!r.ok) {
    std::string text;
    // All messages are joined with newlines into one UsageError.
    for (const std::string& m : r.messages) text += (text.empty() ? "" : "\n") + m;
    throw UsageError(text);
  }
  return r.config;
}

ReportFileInfo FileInfoOf(const std::string& path) {
  ReportFileInfo info;
  info.path = path;
  struct stat st {};
  // When stat fails the path is kept and the size and time stay at their defaults.
  if (::stat(path.c_str(), &st) != 0) return info;
  info.size = static_cast<int64_t>(st.st_size);
  std::tm tm{};
  const std::time_t t = st.st_mtime;
  if (gmtime_r(&t, &tm)) {
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    info.modified = buf;
  }
  return info;
}

void CheckSeekable(const std::string& path) {
  // A missing file is refused before the layout is examined.
  if (!std::filesystem::exists(path)) throw CodedError(kSelvarMissing);
  const LayoutInfo li = DetectLayout(path);
  // This is refused only when layout detection succeeded; a detection failure is left for the
  // loader to report.
  if (li.code == 0 && li.oldSegmented) throw CodedError(kOldFortranInSeek);
}

ReportPair GradeFiles(const std::string& reference, const std::string& run, const PairGradingOptions& options,
                      bool seek, bool keepErrors) {
  ReportPair pair;
  // The file info and options are filled in before loading, so an errored pair still names its
  // files and settings.
  pair.reference = FileInfoOf(reference);
  pair.run = FileInfoOf(run);
  pair.config = options.Config;
  pair.rules = options.Rules;
  pair.firstDivergence = options.FirstDivergence;
  try {
    if (seek) {
      CheckSeekable(reference);
      CheckSeekable(run);
    }
    const CliFile c1 = LoadForCli(reference, seek);
    const CliFile c2 = LoadForCli(run, seek);
    GradePair(c1.file, c2.file, options, pair);
  } catch (const CodedError& e) {
    // Without keepErrors the failure goes to the caller unchanged.
    if (!keepErrors) throw;
    pair.error = "error " + std::to_string(e.code()) + ": " + e.what();
  } catch (const std::exception& e) {
    if (!keepErrors) throw;
    pair.error = e.what();
  }
  if (!pair.error.empty()) {
    // Partial grading results are dropped, so an errored pair carries only its error.
    pair.parameters.clear();
    pair.common = pair.failed = 0;
    pair.resampled.clear();
  }
  return pair;
}

int ReportStatus(const std::vector<ReportPair>& pairs) {
  int status = 0;
  for (const ReportPair& p : pairs) {
    // Any error returns 2 at once, even after a failing pair has set 1.
    if (!p.error.empty()) return 2;
    if (p.failed > 0) status = 1;
  }
  return status;
}

void PrintPairsSummary(const std::vector<ReportPair>& pairs) {
  int64_t failed = 0, failedPairs = 0, errors = 0;
  for (const ReportPair& p : pairs) {
    const std::string label = p.reference.path + " vs " + p.run.path;
    if (!p.error.empty()) {
      ++errors;
      std::cout << "ERROR " << label << ": " << p.error << "\n";
      continue;
    }
    failed += p.failed;
    if (p.failed) ++failedPairs;
    std::cout << (p.failed ? "FAIL  " : "pass  ") << label << ": " << p.failed << " of " << p.common
              << " parameters failed" << (p.resampled.empty() ? "" : " (" + p.resampled + ")") << "\n";
  }
  // Example: three pairs with one error and one pair of 2 failures print "3 pairs, 1 with failing
  // parameters, 2 failing parameters, 1 not graded".
  std::cout << pairs.size() << " pairs, " << failedPairs << " with failing parameters, " << failed
            << " failing parameters";
  if (errors) std::cout << ", " << errors << " not graded";
  std::cout << "\n";
}

}  // namespace trendix::cli
