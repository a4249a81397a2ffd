/*
 * Runs one load of one or two files into a fresh SessionData and returns it as a RefreshResult.
 * RefreshSession drives a Refresh whose Run keeps a fixed order: read the file or files, note the
 * average time step, then either shift the times and match the two lists (compare) or list the
 * single file, then decide the allowed commands and log the load facts. Every stage reports
 * through one Bar, which forwards 0..100 to the caller and remembers a cancel, and writes into one
 * LoadLog whose lines are returned even on failure. Exceptions escaping Run become a code or a
 * message, and the data is handed over only when no stage failed.
 */
#include "core/session/RefreshSession.h"

#include <cmath>
#include <exception>
#include <utility>

#include "core/analysis/ComparePrep.h"
#include "core/analysis/TimeAxes.h"
#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/RunLoad.h"
#include "core/util/NumberFormat.h"

namespace trendix {

namespace {

constexpr const char* kAsterisks = "************************";

// Progress of the whole bar; remembers a cancel request.
class Bar {
 public:
  explicit Bar(const ProgressFn& fn) : fn_(fn) {}
  // Every position is still forwarded after a cancel, but once cancelled_ is set it stays set and
  // At keeps returning false.
  bool At(int position) {
    if (fn_ && !fn_(position)) cancelled_ = true;
    return !cancelled_;
  }
  ProgressFn Forward() {
    // The lambda captures this, so the function it returns must not be called after this Bar is
    // gone.
    return [this](int position) { return At(position); };
  }
  bool Cancelled() const { return cancelled_; }

 private:
  // A reference to the config's function, so the RefreshConfig must outlive the Bar.
  const ProgressFn& fn_;
  bool cancelled_ = false;
};

// A stage's failure: a numbered code, a message, or a cancel.
struct Failure {
  Failure() = default;
  // A bare code converts implicitly, which lets stages write return {kSomeCode}; a default Failure
  // means success.
  Failure(int c, std::string m = {}, bool stop = false) : code(c), message(std::move(m)), cancelled(stop) {}
  int code = 0;
  std::string message;
  std::string detail;  // with a code: what exactly failed, e.g. the line of a table
  bool cancelled = false;
  // Code 0 with an empty message and no cancel is success; any one of the three marks a failure.
  bool Failed() const { return code > 0 || !message.empty() || cancelled; }
};

// One load, stage by stage: read the files, shift the times, compare the
// time axes and match the lists (compare) or list the one file, decide what
// the commands may do, and write the load facts into the log.
class Refresh {
 public:
  Refresh(const RefreshConfig& c, RefreshResult& r) : c_(c), r_(r), bar_(c.progress) {}

  Failure Run() {
    log_.Add(kAsterisks);
    d_ = std::make_unique<SessionData>();
    // CompareMode and the reported read mode are set before the path count is checked, so they
    // hold even for the kEmptyFilename failure.
    d_->CompareMode = c_.paths.size() == 2;
    d_->SeekMode = c_.options.readMode.mode == ReadModeOption::Seek;
    r_.readMode = c_.options.readMode.mode;
    if (c_.paths.empty() || c_.paths.size() > 2) return {kEmptyFilename};
    // A cancel answered to position 0 is not checked here; ReadOne sees it later through
    // Cancelled().
    bar_.At(0);
    Failure f = d_->CompareMode ? ReadPair() : ReadSingle();
    if (f.Failed()) return f;
    // The step is taken from file 1 only, before any time shift.
    NoteAverageStep();
    // The title is the one read last: in a compare, that of file 2.
    log_.Add(">> title : \"" + title_ + "\"");
    if (d_->CompareMode) {
      // The shift runs before MatchPair, so the time axes are compared after they have been moved.
      ShiftTimes();
      f = MatchPair();
    } else {
      f = ListSingle();
    }
    if (f.Failed()) return f;
    DecideCommands();
    LogFacts();
    return {};
  }

  std::unique_ptr<SessionData> TakeData() { return std::move(d_); }
  std::vector<std::string> LogLines() const { return log_.Lines(); }

 private:
  // Reads file i of the load into `file`.
  Failure ReadOne(size_t i, bool seekMode, bool tooBig, LoadedFile& file, int& partIndex, int base, int top) {
    RunLoadRequest q;
    q.path = c_.paths[i];
    q.kind = c_.kinds.size() > i ? c_.kinds[i] : FileType::Selvar;
    q.seekMode = seekMode;
    // Only a single-file load passes the too-big flag on; a compare never asks for a part.
    q.tooBig = tooBig && c_.paths.size() == 1;
    q.skipFirst = c_.options.SkipFirstRecord;
    q.partSizeMB = PartSizeMB(c_.options.readMode.sizeLimitMB);
    q.choosePart = c_.choosePart;
    q.progressBase = base;
    q.progressTop = top;
    q.progress = bar_.Forward();
    const RunLoadResult lr = LoadRun(q, file, log_);
    // A numbered code wins over a message, and a message wins over a cancel.
    if (lr.code > 0) {
      Failure f{lr.code};
      f.detail = lr.detail;
      return f;
    }
    if (!lr.message.empty()) return {0, lr.message};
    // For Selvar files, a cancel seen by the bar also counts when LoadRun itself reported none.
    if (lr.cancelled || (q.kind == FileType::Selvar && bar_.Cancelled())) return {0, {}, true};
    // Each successful read overwrites title_, so in a compare the title of file 2 remains.
    title_ = lr.title;
    partIndex = lr.partIndex;
    return {};
  }

  Failure ReadSingle() {
    const FileType kind = c_.kinds.empty() ? FileType::Selvar : c_.kinds[0];
    // A text table skips the read-mode decision, is read with seek mode off, and always allows
    // Convert.
    if (kind == FileType::TextTable) {
      Failure f = ReadOne(0, false, false, d_->File1, d_->PartIndex, 0, 40);
      if (f.Failed()) return f;
      d_->ConvertAllowed = true;
      return {};
    }
    // Any kind other than a text table or Selvar fails here with a message and no code.
    if (kind != FileType::Selvar) return {0, UnreadableKindMessage(kind, c_.paths[0])};
    ReadModeSettings readMode = c_.options.readMode;
    // DecideReadMode may change readMode; the changed mode goes back to the caller through
    // r_.readMode.
    const ReadModeDecision rd = DecideReadMode({c_.paths[0]}, readMode, log_);
    r_.readMode = readMode.mode;
    d_->SeekMode = rd.SeekMode;
    Failure f = ReadOne(0, rd.SeekMode, rd.FileTooBig, d_->File1, d_->PartIndex, 0, 40);
    if (f.Failed()) return f;
    // A single Selvar file needs at least two records.
    if (d_->File1.Records() < 2) return {kOnlyOneRecord};
    d_->ConvertAllowed = d_->File1.OldSegmented;
    d_->RelAbsAllowed = true;
    return {};
  }

  Failure ReadPair() {
    ReadModeSettings readMode = c_.options.readMode;
    const ReadModeDecision rd = DecideReadMode(c_.paths, readMode, log_);
    r_.readMode = readMode.mode;
    // A code from the read-mode decision ends the load before either file is read.
    if (rd.code > 0) return {rd.code};
    d_->SeekMode = rd.SeekMode;
    // A compare keeps no part index; both reads write into this throwaway variable.
    int unused = -1;
    Failure f = ReadOne(0, rd.SeekMode, rd.FileTooBig, d_->File1, unused, 0, 30);
    if (f.Failed()) return f;
    // File 2 reports progress 30..60, after file 1's 0..30.
    return ReadOne(1, rd.SeekMode, rd.FileTooBig, d_->File2, unused, 30, 60);
  }

  void NoteAverageStep() {
    const ReArray& t1 = d_->File1.Time;
    const int64_t n1 = d_->File1.Records();
    // Times 0, 0.5 and 1.5 give n1 = 3 and (1.5 - 0) / 2 = 0.75. With fewer than two records the
    // step is 0.
    d_->AverageStep = n1 > 1 ? (t1[static_cast<size_t>(n1 - 1)] - t1[0]) / static_cast<double>(n1 - 1) : 0.0;
  }

  // The first times as read; then one file's axis moved onto the other's
  // start when the options ask for it.
  void ShiftTimes() {
    LoadedFile& f1 = d_->File1;
    LoadedFile& f2 = d_->File2;
    // Tau0_1 and Tau0_2 are kept before any shift, so they always hold the start times as read.
    d_->Tau0_1 = f1.Time.empty() ? 0.0 : f1.Time[0];
    d_->Tau0_2 = f2.Time.empty() ? 0.0 : f2.Time[0];
    if (f1.Time.empty() || f2.Time.empty()) return;
    if (c_.options.TauShiftOn) {
      // If file 1 starts at 2 and file 2 at 5, shift = 3. With First, file 1 then starts at 5;
      // with Second, file 2 then starts at 2.
      const double shift = f2.Time[0] - f1.Time[0];
      if (c_.options.TauShiftFile == ShiftFile::First)
        for (double& t : f1.Time) t += shift;
      else if (c_.options.TauShiftFile == ShiftFile::Second)
        for (double& t : f2.Time) t -= shift;
    } else if (std::fabs(f1.Time[0] - f2.Time[0]) < 1e-5) {
      // Without a shift, start times closer than 1e-5 disable the tau box.
      d_->TauBoxDisabled = true;
    }
  }

  // The catalogue stage runs from the end of the reading stage to 100.
  static int CatalogueStart(int stageStart) { return stageStart + (100 - stageStart) / 4; }
  // For stage 75, CatalogueStart is 75 + 25/4 = 81 and ListFilled is 75 + int(14.5) = 89. For
  // stage 40 they are 55 and 74.
  static int ListFilled(int stageStart) { return stageStart + static_cast<int>((100 - stageStart) * 0.58); }

  Failure MatchPair() {
    constexpr int kStageStart = 75;
    // The callback acts only when the times have been compared, and then advances the bar through
    // 65, 75 and 81.
    ComparePrep p = PrepareCompare(d_->File1, d_->File2, [&](CompareStage s) {
      if (s != CompareStage::TimesCompared) return;
      bar_.At(65);
      bar_.At(kStageStart);
      bar_.At(CatalogueStart(kStageStart));
    });
    d_->SameTime = p.axes.SameTime;
    // The differing-axes line is logged before the axes' code is checked, so a failing compare
    // still shows it.
    if (!d_->SameTime) log_.Add(kTimeAxesDifferLine);
    if (p.axes.code > 0) return {p.axes.code};
    d_->CommonTime = std::move(p.axes.CommonTime);
    d_->OtherTime = std::move(p.axes.OtherTime);
    d_->Cat1 = std::move(p.Cat1);
    d_->Cat2 = std::move(p.Cat2);
    d_->SameLists = p.SameLists;
    if (!d_->SameLists) log_.Add(">> Parameter lists are not equal");
    d_->Maps = std::move(p.Maps);
    // The maps are stored before this code is checked, but a failure here discards d_ anyway.
    if (p.code > 0) return {p.code};
    FillList(kStageStart);
    return {};
  }

  Failure ListSingle() {
    constexpr int kStageStart = 40;
    bar_.At(CatalogueStart(kStageStart));
    d_->Cat1 = BuildCatalogue(false, d_->File1);
    d_->Maps = SingleFileList(d_->Cat1);
    FillList(kStageStart);
    return {};
  }

  void FillList(int stageStart) {
    d_->List = PrepareList(d_->CompareMode, d_->Cat1, d_->Maps);
    r_.progressStart = ListFilled(stageStart);
    r_.progressEnd = 100;
    bar_.At(r_.progressStart);
    log_.Add(KeysLogLine(d_->CompareMode, d_->Maps, d_->Cat1.ParCount, d_->Cat2.ParCount));
  }

  void DecideCommands() {
    // A one-file load allows Movie only with profiles and values held in memory. A compare refuses
    // Sort when twice the pair count differs from the two parameter counts: 10 and 10 parameters
    // with 10 pairs give 20 = 20, while 10 and 12 give 20 ≠ 22.
    if (!d_->CompareMode)
      d_->MovieAllowed = d_->Cat1.ProfileCount > 0 && d_->File1.InMemory();
    else if (2 * d_->Maps.ListCount != d_->Cat1.ParCount + d_->Cat2.ParCount)
      d_->SortAllowed = false;
  }

  void LogFacts() {
    const bool cmp = d_->CompareMode;
    // The logged number is the shifted file's enum value, 1 or 2.
    if (cmp && c_.options.TauShiftOn && c_.options.TauShiftFile != ShiftFile::None)
      log_.Add(">> time" + std::to_string(static_cast<int>(c_.options.TauShiftFile)) + " shifted.");
    const ReArray& t1 = d_->File1.Time;
    const ReArray& t2 = d_->File2.Time;
    log_.Add(">> Start time1 : " + FormatValueRound(t1.front()) + " sec.");
    if (cmp) log_.Add(">> Start time2 : " + FormatValueRound(t2.empty() ? 0.0 : t2.front()) + " sec.");
    log_.Add(">> Final time1 : " + FormatValueRound(t1.back()) + " sec.");
    if (cmp) log_.Add(">> Final time2 : " + FormatValueRound(t2.empty() ? 0.0 : t2.back()) + " sec.");
    log_.Add(">> " + std::to_string(t1.size()) + " time1 points.");
    if (cmp) log_.Add(">> " + std::to_string(t2.size()) + " time2 points.");
    log_.Add(">> Average time step : " + FormatValueRound(d_->AverageStep) + " sec.");
  }

  const RefreshConfig& c_;
  RefreshResult& r_;
  Bar bar_;
  LoadLog log_;
  std::unique_ptr<SessionData> d_;
  std::string title_;
};

}  // namespace

// A CodedError becomes its code, a bad_alloc becomes a message suggesting seek mode, and any other
// std::exception becomes its what() text.
RefreshResult RefreshSession(const RefreshConfig& c) {
  RefreshResult r;
  Refresh refresh(c, r);
  Failure f;
  try {
    f = refresh.Run();
  } catch (const CodedError& e) {
    f = {e.code()};
  } catch (const std::bad_alloc&) {
    f = {0, "Not enough memory to load the file; switch the read mode to \"seek\""};
  } catch (const std::exception& e) {
    f = {0, e.what()};
  }
  // The log is taken before the failure check, so a failed load still returns the lines written up
  // to the failure.
  r.log = refresh.LogLines();
  if (f.Failed()) {
    r.code = f.code;
    r.message = f.message;
    r.detail = f.detail;
    r.cancelled = f.cancelled;
    return r;
  }
  // The data moves out only on success, which is what RefreshResult::Ok tests.
  r.data = refresh.TakeData();
  return r;
}

}  // namespace trendix
