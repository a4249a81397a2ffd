#include "core/session/RefreshSession.h"

#include <cmath>
#include <exception>

#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"
#include "core/results/TextDataReader.h"
#include "core/analysis/TimeAxes.h"
#include "core/util/NumberFormat.h"

namespace trendix {

namespace {

constexpr const char* kAsterisks = "************************";

// Progress of the whole bar; remembers a cancel request.
class Bar {
 public:
  explicit Bar(const ProgressFn& fn) : fn_(fn) {}
  bool At(int position) {
    if (fn_ && !fn_(position)) cancelled_ = true;
    return !cancelled_;
  }
  ProgressFn Forward() {
    return [this](int position) { return At(position); };
  }
  bool Cancelled() const { return cancelled_; }

 private:
  const ProgressFn& fn_;
  bool cancelled_ = false;
};

struct Failure {
  int code = 0;
  std::string message;
  std::string detail;  // what exactly failed, e.g. the line of a table
};

std::string KindMessage(FileType kind, const std::string& path) {
  if (kind == FileType::Pl0) return "File " + path + " is a .PL0 file; this kind of file cannot be read";
  if (kind == FileType::Project) return "File " + path + " is a project file, not a Selvar file or a text table";
  return "File " + path + " cannot be read";
}

// Reads one file of the load into `file`. Returns a failure, or nothing.
Failure ReadOne(const RefreshConfig& c, size_t i, bool seekMode, bool tooBig, LoadLog& log, LoadedFile& file,
                std::string& title, int& partIndex, int base, int top, Bar& bar) {
  const std::string& path = c.paths[i];
  const FileType kind = c.kinds.size() > i ? c.kinds[i] : FileType::Selvar;
  if (kind == FileType::TextTable) {
    // Text tables are read whole, whatever the read mode.
    bar.At(base);
    std::string detail;
    const int code = ReadTextData(path, file, &detail);
    if (code > 0) return {code, {}, detail};
    title = file.Title;
    bar.At(top);
    return {};
  }
  if (kind != FileType::Selvar) return {0, KindMessage(kind, path)};
  LoadConfig lc;
  lc.path = path;
  lc.seekMode = seekMode;
  lc.tooBig = tooBig && c.paths.size() == 1;
  lc.skipFirst = c.options.SkipFirstRecord;
  lc.partSizeMB = PartSizeMB(c.options.readMode.sizeLimitMB);
  lc.choosePart = c.choosePart;
  lc.progressBase = base;
  lc.progressTop = top;
  lc.progress = bar.Forward();
  LoadResult lr = LoadResultFile(lc, file, log);
  if (lr.code > 0) return {lr.code, {}};
  if (lr.cancelled || bar.Cancelled()) return {0, "cancelled"};
  StoreHeader(lr.header, file);
  file.FileKind = FileType::Selvar;
  title = lr.header.Title();
  partIndex = lr.partIndex;
  return {};
}

}  // namespace

RefreshResult RefreshSession(const RefreshConfig& c) {
  RefreshResult r;
  LoadLog log;
  log.Add(kAsterisks);
  Bar bar(c.progress);
  auto d = std::make_unique<SessionData>();
  ReadModeSettings readMode = c.options.readMode;
  r.readMode = readMode.mode;
  d->CompareMode = c.paths.size() == 2;
  d->SeekMode = readMode.mode == ReadModeOption::Seek;
  auto fail = [&](Failure f) {
    r.code = f.code;
    r.message = f.message;
    r.detail = f.detail;
    if (f.message == "cancelled") {
      r.cancelled = true;
      r.message.clear();
    }
    r.log = log.Lines();
    return std::move(r);
  };
  if (c.paths.empty() || c.paths.size() > 2) return fail({kEmptyFilename, {}});

  try {
    std::string title;
    bar.At(0);
    if (!d->CompareMode) {
      const FileType kind = c.kinds.empty() ? FileType::Selvar : c.kinds[0];
      if (kind == FileType::TextTable) {
        Failure f = ReadOne(c, 0, false, false, log, d->File1, title, d->PartIndex, 0, 40, bar);
        if (f.code > 0 || !f.message.empty()) return fail(f);
        d->ConvertAllowed = true;
      } else {
        if (kind != FileType::Selvar) return fail({0, KindMessage(kind, c.paths[0])});
        const ReadModeDecision rd = DecideReadMode({c.paths[0]}, readMode, log);
        r.readMode = readMode.mode;
        d->SeekMode = rd.SeekMode;
        Failure f = ReadOne(c, 0, rd.SeekMode, rd.FileTooBig, log, d->File1, title, d->PartIndex, 0, 40, bar);
        if (f.code > 0 || !f.message.empty()) return fail(f);
        if (d->File1.Records() < 2) return fail({kOnlyOneRecord, {}});
        d->ConvertAllowed = d->File1.OldSegmented;
        d->RelAbsAllowed = true;
      }
    } else {
      const ReadModeDecision rd = DecideReadMode(c.paths, readMode, log);
      r.readMode = readMode.mode;
      if (rd.code > 0) return fail({rd.code, {}});
      d->SeekMode = rd.SeekMode;
      int unused = -1;
      Failure f = ReadOne(c, 0, rd.SeekMode, rd.FileTooBig, log, d->File1, title, unused, 0, 30, bar);
      if (f.code > 0 || !f.message.empty()) return fail(f);
      f = ReadOne(c, 1, rd.SeekMode, rd.FileTooBig, log, d->File2, title, unused, 30, 60, bar);
      if (f.code > 0 || !f.message.empty()) return fail(f);
    }
    const ReArray& t1 = d->File1.Time;
    const int64_t n1 = d->File1.Records();
    d->AverageStep = n1 > 1 ? (t1[static_cast<size_t>(n1 - 1)] - t1[0]) / static_cast<double>(n1 - 1) : 0.0;

    // The title is the one read last: in a compare, that of file 2.
    log.Add(">> title : \"" + title + "\"");

    int stageEnd = 40;
    if (d->CompareMode) {
      LoadedFile& f1 = d->File1;
      LoadedFile& f2 = d->File2;
      d->Tau0_1 = f1.Time.empty() ? 0.0 : f1.Time[0];
      d->Tau0_2 = f2.Time.empty() ? 0.0 : f2.Time[0];
      if (c.options.TauShiftOn && !f1.Time.empty() && !f2.Time.empty()) {
        const double shift = f2.Time[0] - f1.Time[0];
        if (c.options.TauShiftFile == ShiftFile::First)
          for (double& t : f1.Time) t += shift;
        else if (c.options.TauShiftFile == ShiftFile::Second)
          for (double& t : f2.Time) t -= shift;
      } else if (!c.options.TauShiftOn && !f1.Time.empty() && !f2.Time.empty() &&
                 std::fabs(f1.Time[0] - f2.Time[0]) < 1e-5) {
        d->TauBoxDisabled = true;
      }
      if (f1.ValueCount != f2.ValueCount || f1.KeyCount != f2.KeyCount || f1.IndexLen != f2.IndexLen ||
          f1.TitleLen != f2.TitleLen)
        d->SameLists = false;
      TimeAxes axes = CompareTimeAxes(f1.Time, f2.Time);
      d->SameTime = axes.SameTime;
      if (!d->SameTime) log.Add(kTimeAxesDifferLine);
      if (axes.code > 0) return fail({axes.code, {}});
      bar.At(65);
      d->CommonTime = std::move(axes.CommonTime);
      d->OtherTime = std::move(axes.OtherTime);
      bar.At(75);
      stageEnd = 75;
    }
    // The catalogue stage runs from the end of the reading stage to 100.
    const int stageStart = stageEnd;
    bar.At(stageStart + (100 - stageStart) / 4);

    d->Cat1 = BuildCatalogue(d->CompareMode, d->File1);
    if (d->CompareMode) {
      d->Cat2 = BuildCatalogue(true, d->File2);
      if (d->SameLists) d->SameLists = NamesEqual(d->Cat1, d->Cat2);
      if (!d->SameLists) log.Add(">> Parameter lists are not equal");
      d->Maps = MatchCatalogues(d->Cat1, d->Cat2);
      if (d->Maps.ListCount == 0) return fail({kNoIntersection, {}});
    } else {
      d->Maps = SingleFileList(d->Cat1);
    }
    d->List = PrepareList(d->CompareMode, d->Cat1, d->Maps);
    const int s = stageStart + static_cast<int>((100 - stageStart) * 0.58);
    r.progressStart = s;
    r.progressEnd = 100;
    bar.At(s);
    log.Add(KeysLogLine(d->CompareMode, d->Maps, d->Cat1.ParCount, d->Cat2.ParCount));

    if (!d->CompareMode) {
      d->MovieAllowed = d->Cat1.ProfileCount > 0 && d->File1.InMemory();
    } else if (2 * d->Maps.ListCount != d->Cat1.ParCount + d->Cat2.ParCount) {
      d->SortAllowed = false;
    }
    if (d->CompareMode && c.options.TauShiftOn && c.options.TauShiftFile != ShiftFile::None)
      log.Add(">> time" + std::to_string(static_cast<int>(c.options.TauShiftFile)) + " shifted.");

    const ReArray& t2 = d->File2.Time;
    log.Add(">> Start time1 : " + FormatValueRound(t1.front()) + " sec.");
    if (d->CompareMode) log.Add(">> Start time2 : " + FormatValueRound(t2.empty() ? 0.0 : t2.front()) + " sec.");
    log.Add(">> Final time1 : " + FormatValueRound(t1.back()) + " sec.");
    if (d->CompareMode) log.Add(">> Final time2 : " + FormatValueRound(t2.empty() ? 0.0 : t2.back()) + " sec.");
    log.Add(">> " + std::to_string(t1.size()) + " time1 points.");
    if (d->CompareMode) log.Add(">> " + std::to_string(t2.size()) + " time2 points.");
    log.Add(">> Average time step : " + FormatValueRound(d->AverageStep) + " sec.");
  } catch (const CodedError& e) {
    return fail({e.code(), {}});
  } catch (const std::bad_alloc&) {
    return fail({0, "Not enough memory to load the file; switch the read mode to \"seek\""});
  } catch (const std::exception& e) {
    return fail({0, e.what()});
  }
  r.log = log.Lines();
  r.data = std::move(d);
  return r;
}

}  // namespace trendix
