#include "core/results/ResultLoader.h"

#include <memory>
#include <optional>

#include "core/results/BlockFile.h"
#include "core/results/ErrorCodes.h"
#include "core/results/LoadLog.h"
#include "core/results/OldFortranConverter.h"

namespace trendix {

namespace {

class Stage {
 public:
  explicit Stage(const LoadConfig& c) : c_(c) {}
  // Moves the bar to fraction f of this file's stage; false when cancelled.
  bool At(double f) const {
    if (!c_.progress) return true;
    return c_.progress(c_.progressBase + static_cast<int>((c_.progressTop - c_.progressBase) * f));
  }

 private:
  const LoadConfig& c_;
};

}  // namespace

void StoreHeader(const SelvarHeader& h, LoadedFile& file) {
  file.ValueCount = h.ValueCount;
  file.ParCount = h.ValueCount - 1;
  file.KeyCount = h.KeyCount;
  file.IndexLen = h.IndexLen;
  file.TitleLen = h.TitleLen;
  file.IndexTable = h.IndexTable;
  if (!file.IndexTable.empty()) file.IndexTable[0] = 0;
  const int ratio = h.KeyCount > 0 ? h.IndexLen / h.KeyCount : 0;
  if (ratio == 9 || ratio == 6) {
    file.KeyNames = h.KeyNames;
  } else {
    file.KeyNames.clear();
    file.KeyNames.AppendEmpty(static_cast<size_t>(h.KeyCount) + 1);
  }
  file.Title = h.Title();
}

void StoreHeader(SelvarHeader&& h, LoadedFile& file) {
  KeyTextList names = std::move(h.KeyNames);
  IntArray index = std::move(h.IndexTable);
  h.KeyNames.clear();
  h.IndexTable.clear();
  StoreHeader(h, file);
  file.IndexTable = std::move(index);
  if (!file.IndexTable.empty()) file.IndexTable[0] = 0;
  const int ratio = h.KeyCount > 0 ? h.IndexLen / h.KeyCount : 0;
  if (ratio == 9 || ratio == 6) file.KeyNames = std::move(names);
}

LoadResult LoadResultFile(const LoadConfig& c, LoadedFile& file, LoadLog& log) {
  LoadResult result;
  Stage stage(c);
  const LayoutInfo li = DetectLayout(c.path);
  stage.At(0.13);
  if (li.code > 0) {
    result.code = li.code;
    return result;
  }
  std::unique_ptr<TempBinaryCopy> converted;
  std::string readPath = c.path;
  int w = li.w;
  if (li.oldSegmented) {
    converted = std::make_unique<TempBinaryCopy>(c.path, li.w);
    readPath = converted->Path();
    w = 0;
    stage.At(0.38);
    log.AddLayoutWord(" Unformatted OldFortran ");
  } else {
    log.AddLayoutWord(w == 0 ? " Binary" : " Unformatted");
  }

  BlockFile f(readPath);
  result.header = ReadHeader(f, w);
  const SelvarHeader& h = result.header;
  CheckKeyIndex(c.path, h.IndexTable, h.KeyCount, h.IndexLen, h.ValueCount);
  const RecordGeometry g = GeometryOf(h, c.skipFirst);
  const ProbeResult probe = ProbeRecords(f, g);
  if (!stage.At(0.5)) {
    result.cancelled = true;
    return result;
  }
  file.path = c.path;
  file.MarkerLen = w;
  file.ValueCount = h.ValueCount;
  file.ParCount = h.ValueCount - 1;
  file.OldSegmented = li.oldSegmented;
  // The converted copy of an old segmented file lives only while it loads:
  // such a file is always held in memory.
  file.SeekMode = c.seekMode && !li.oldSegmented;
  file.SkipFirst = c.skipFirst;
  file.HeaderEnd = h.HeaderEnd;
  file.RecordCount = probe.count;
  file.FirstRec = 0;
  file.LastRec = probe.count - 1;
  if (probe.count == 0) {
    // Not one complete record (or a ValueCount no record of this file can
    // hold): nothing to size from the header; the caller reports 113.
    file.Time.clear();
    file.Values.Clear();
    file.ParMin.clear();
    file.ParMax.clear();
    return result;
  }
  if (!file.SeekMode && c.tooBig) {
    const PartPlan plan = PlanFileParts(readPath, w, f.Size(), probe.count, probe.startTime, probe.finalTime,
                                        c.partSizeMB);
    result.partIndex = c.choosePart ? c.choosePart(plan) : 0;
    PartRecords(plan, result.partIndex, file.FirstRec, file.LastRec);
    if (file.LastRec >= probe.count)
      throw FileError(c.path, "Read beyond end of file: part " + std::to_string(result.partIndex + 1) +
                                  " is past the records of the file");
  }
  const int64_t rows = std::max<int64_t>(0, file.LastRec - file.FirstRec + 1);
  file.Time.assign(static_cast<size_t>(rows), 0.0);
  const size_t cols = static_cast<size_t>(h.ValueCount - 1);
  file.ParMin.assign(cols, 0.0);
  file.ParMax.assign(cols, 0.0);
  file.Identity = {};
  file.Mapping.reset();
  if (file.SeekMode) {
    ReadTimes(f, g, file.FirstRec, file.Time);
    // Every later column read goes through one mapping of the loaded
    // records and first checks that the name still names this file.
    file.Identity = f.Identity();
    file.Mapping = std::make_shared<FileMapping>(f, g.RecordStart(file.LastRec + 1));
    stage.At(1.0);
  } else {
    // Whole records land in one block; the time column stays in front of
    // each row and is hidden by the offset.
    file.Values.Allocate(static_cast<size_t>(rows), cols, static_cast<size_t>(h.ValueCount), 1);
    // The bar moves on through the second half of the stage while the
    // records are read, so a long load shows its progress.
    bool going = true;
    ReadAllRecords(f, g, file.FirstRec, file.Values, file.Time, &file.ParMin, &file.ParMax, [&](int percent) {
      going = stage.At(0.5 + 0.5 * percent / 100.0);
      return going;
    });
    if (!going) {
      result.cancelled = true;
      return result;
    }
  }
  return result;
}

}  // namespace trendix
