/*
 * Grades a pair of result files parameter by parameter for a report. GradePair checks both time
 * axes and, when they differ and resampling is allowed, resamples run 2 onto the reference's
 * times. It matches the two catalogues and runs RunCompare once for every matched parameter. It
 * then reads the matched columns in blocks to apply per-name rules, the peak percentage, the
 * optional first divergence and, for failures, a plot thinned by ThinPlot and MinMaxBuckets.
 * WorstFirst orders the graded parameters for display.
 */
#include "core/analysis/PairGrading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

#include "core/analysis/CompareRun.h"
#include "core/analysis/TimeAxes.h"
#include "core/results/Catalogue.h"
#include "core/results/ErrorCodes.h"
#include "core/util/NumberFormat.h"

namespace trendix {

std::optional<double> FirstDivergence(std::span<const double> time, std::span<const double> a,
                                      std::span<const double> b, double peakLimit) {
  const size_t n = std::min({time.size(), a.size(), b.size()});
  // peakLimit is a percentage, so 5 becomes a relative limit of 0.05.
  const double limit = peakLimit / 100.0;
  for (size_t k = 0; k < n; ++k) {
    // The peak criterion's own test, NaN and all.
    const double r = a[k] != 0 ? std::fabs(a[k] - b[k]) / a[k] : 0.0;
    // A NaN ratio compares false and never counts as a divergence; a zero a[k] gives 0, which
    // never exceeds a limit of 0 or more.
    if (std::fabs(r) > limit) return time[k];
  }
  return std::nullopt;
}

double PeakPercent(std::span<const double> a, std::span<const double> b) {
  const size_t n = std::min(a.size(), b.size());
  double peak = 0;
  for (size_t k = 0; k < n; ++k) {
    // Records where a is zero have no relative difference and are left out.
    if (a[k] == 0) continue;
    const double r = std::fabs(a[k] - b[k]) / std::fabs(a[k]);
    // std::max would drop a NaN ratio, so it is returned at once and the result is NaN.
    if (std::isnan(r)) return std::nan("");
    peak = std::max(peak, r);
  }
  // a = 4 and b = 5 give a ratio of 0.25 and a result of 25.
  return peak * 100.0;
}

std::vector<size_t> MinMaxBuckets(std::span<const double> y, size_t buckets) {
  const size_t n = y.size();
  std::vector<size_t> idx;
  // Short series are returned whole: with 10 buckets, up to 22 points keep every index.
  if (buckets == 0 || n <= 2 * buckets + 2) {
    idx.resize(n);
    std::iota(idx.begin(), idx.end(), size_t{0});
    return idx;
  }
  idx.reserve(2 * buckets + 2);
  idx.push_back(0);
  for (size_t k = 0; k < buckets; ++k) {
    // Integer division splits n evenly: n = 100 with 10 buckets makes bucket 3 the indices 30 to
    // 39.
    const size_t lo = k * n / buckets, hi = (k + 1) * n / buckets;
    size_t mn = lo, mx = lo;
    for (size_t i = lo; i < hi; ++i) {
      // NaN points are kept: a plot must not hide them.
      if (std::isnan(y[i])) {
        // A NaN point stops the bucket's search and takes the minimum's place, so it survives
        // thinning.
        mn = i;
        break;
      }
      if (y[i] < y[mn]) mn = i;
      if (y[i] > y[mx]) mx = i;
    }
    // Minimum and maximum go in index order, so the list stays ascending across buckets.
    idx.push_back(std::min(mn, mx));
    idx.push_back(std::max(mn, mx));
  }
  idx.push_back(n - 1);
  // Only adjacent duplicates can occur, such as index 0 found again as an extreme of bucket 0, so
  // unique is enough.
  idx.erase(std::unique(idx.begin(), idx.end()), idx.end());
  return idx;
}

ReportPlot ThinPlot(std::span<const double> time, std::span<const double> a, std::span<const double> b,
                    size_t buckets) {
  const size_t n = std::min({time.size(), a.size(), b.size()});
  std::vector<double> d(n);
  for (size_t k = 0; k < n; ++k) d[k] = b[k] - a[k];
  std::vector<size_t> all;
  // A point is kept wherever run 1, run 2 or their difference peaks, so the difference's extremes
  // stay visible.
  for (std::span<const double> s : {a.first(n), b.first(n), std::span<const double>(d)}) {
    const std::vector<size_t> idx = MinMaxBuckets(s, buckets);
    all.insert(all.end(), idx.begin(), idx.end());
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  // Seven significant digits are far below a pixel and keep the report's
  // JSON short; the times keep all of theirs.
  auto round7 = [](double v) {
    const double m = std::fabs(v);
    // Non-finite, tiny and huge values pass through; these bounds keep e between -21 and 21,
    // inside kTen.
    if (!std::isfinite(v) || m < 1e-15 || m >= 1e28) return v;
    // Divided or multiplied by an exact power of ten: the double nearest
    // the seven-digit decimal, which prints as that decimal.
    const int e = static_cast<int>(std::floor(std::log10(m))) - 6;
    static const double kTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // For 123.456789, e is -4: 1234567.89 rounds to 1234568, and dividing by 1e4 gives 123.4568.
    return e < 0 ? std::nearbyint(v * kTen[-e]) / kTen[-e] : std::nearbyint(v / kTen[e]) * kTen[e];
  };
  ReportPlot p;
  for (size_t k : all) {
    p.t.push_back(time[k]);
    p.a.push_back(round7(a[k]));
    p.b.push_back(round7(b[k]));
  }
  return p;
}

namespace {

int64_t ColumnCount(const LoadedFile& f) {
  // Files not held in memory count ValueCount less one; ResampleOnto writes ValueCount as columns
  // plus one, to match.
  return f.InMemory() ? static_cast<int64_t>(f.Values.Cols()) : int64_t{f.ValueCount} - 1;
}

// Every column of a file, column-major (column c at c * rows).
std::vector<double> AllColumns(const LoadedFile& f, size_t cols) {
  const size_t rows = f.Time.size();
  std::vector<double> out(cols * rows);
  std::vector<int> which(cols);
  std::vector<std::span<double>> outs;
  for (size_t c = 0; c < cols; ++c) {
    which[c] = static_cast<int>(c);
    outs.emplace_back(out.data() + c * rows, rows);
  }
  ReadColumnsOf(f, which, outs);
  return out;
}

// Several columns of a file: held values are walked a record row at a
// time (one column at a time strides across every row for each column).
void Columns(const LoadedFile& f, const std::vector<int>& cols, const std::vector<std::span<double>>& outs) {
  if (!f.InMemory()) {
    ReadColumnsOf(f, cols, outs);
    return;
  }
  const size_t rows = f.Time.size();
  for (size_t r = 0; r < rows; ++r) {
    const double* row = f.Values.Row(r).data();
    for (size_t j = 0; j < cols.size(); ++j) outs[j][r] = row[cols[j]];
  }
}

void CheckAscending(const ReArray& t, const std::string& which) {
  // The negated test also stops on a NaN time; the message counts records from 1.
  for (size_t k = 1; k < t.size(); ++k)
    if (!(t[k] >= t[k - 1]))
      throw std::runtime_error("the " + which + "'s times go backwards at record " + std::to_string(k + 1) +
                               "; it cannot be resampled");
}

}  // namespace

ResampledPair ResampleOnto(const LoadedFile& f1, const LoadedFile& f2) {
  const ReArray& tA = f1.Time;
  const ReArray& tB = f2.Time;
  // Interpolation needs a segment in each run, so both runs need at least two records.
  if (tA.size() < 2 || tB.size() < 2) throw CodedError(kOnlyOneRecord);
  CheckAscending(tA, "reference");
  CheckAscending(tB, "run");
  const double lo = std::max(tA.front(), tB.front()), hi = std::min(tA.back(), tB.back());
  // Times written with fewer digits than they were computed with still
  // count as inside.
  const double eps = 1e-9 * std::max({1.0, std::fabs(lo), std::fabs(hi)});
  // first is the first reference time at or after lo - eps and last is one past the last time at
  // or before hi + eps, so tA[first, last) becomes the new axis.
  const size_t first = static_cast<size_t>(std::lower_bound(tA.begin(), tA.end(), lo - eps) - tA.begin());
  const size_t last = static_cast<size_t>(std::upper_bound(tA.begin(), tA.end(), hi + eps) - tA.begin());
  if (last < first + 2)
    throw std::runtime_error("the runs share fewer than two of the reference's times (common interval " +
                             FormatGeneral(lo) + " s to " + FormatGeneral(hi) + " s); nothing to resample");
  const size_t n = last - first;
  const size_t cols1 = static_cast<size_t>(std::max<int64_t>(0, ColumnCount(f1)));
  const size_t cols2 = static_cast<size_t>(std::max<int64_t>(0, ColumnCount(f2)));
  const size_t rowsA = tA.size(), rowsB = tB.size();

  ResampledPair out;
  out.From = tA[first];
  out.To = tA[last - 1];
  // Both outputs are in-memory Selvar files on the same slice of reference times, so they share
  // one time axis.
  for (LoadedFile* f : {&out.File1, &out.File2}) {
    f->FileKind = FileType::Selvar;
    f->SeekMode = false;
    f->Time.assign(tA.begin() + static_cast<ptrdiff_t>(first), tA.begin() + static_cast<ptrdiff_t>(last));
  }
  out.File1.path = f1.path;
  out.File2.path = f2.path;
  out.File1.ValueCount = static_cast<int32_t>(cols1 + 1);
  out.File2.ValueCount = static_cast<int32_t>(cols2 + 1);

  const std::vector<double> a = AllColumns(f1, cols1);
  out.File1.Values.Resize(n, cols1);
  // Run 1's values are only copied, from rows first to last - 1 of its column-major buffer.
  for (size_t c = 0; c < cols1; ++c)
    for (size_t r = 0; r < n; ++r) out.File1.Values.At(r, c) = a[c * rowsA + first + r];

  // Where each target time falls in run 2: segment j and weight w.
  std::vector<size_t> seg(n);
  std::vector<double> w(n);
  // Segments and weights depend only on the times, so they are found once here and reused for
  // every column of run 2.
  size_t j = 0;
  for (size_t r = 0; r < n; ++r) {
    const double t = out.File1.Time[r];
    while (j + 2 < rowsB && tB[j + 1] <= t) ++j;
    const double span = tB[j + 1] - tB[j];
    seg[r] = j;
    // A zero-length segment takes its later value.
    w[r] = span > 0 ? std::clamp((t - tB[j]) / span, 0.0, 1.0) : 1.0;
  }
  const std::vector<double> b = AllColumns(f2, cols2);
  out.File2.Values.Resize(n, cols2);
  for (size_t c = 0; c < cols2; ++c) {
    const double* col = b.data() + c * rowsB;
    for (size_t r = 0; r < n; ++r) {
      const double v0 = col[seg[r]], v1 = col[seg[r] + 1];
      // Exact at a record of run 2, whatever the other end holds.
      out.File2.Values.At(r, c) = w[r] == 0 ? v0 : w[r] == 1 ? v1 : v0 + w[r] * (v1 - v0);
    }
  }
  return out;
}

void GradePair(const LoadedFile& f1, const LoadedFile& f2, const PairGradingOptions& options, ReportPair& out) {
  out.config = options.Config;
  out.rules = options.Rules;
  out.firstDivergence = options.FirstDivergence;
  const TimeAxes axes = CompareTimeAxes(f1.Time, f2.Time);
  // Any problem code from the time axes stops grading before any values are read.
  if (axes.code != 0) throw CodedError(axes.code);

  const LoadedFile* p1 = &f1;
  const LoadedFile* p2 = &f2;
  ResampledPair rs;
  size_t N = axes.CommonTime.size();
  if (!axes.SameTime) {
    if (!options.Resample) throw std::runtime_error(std::string("time axes differ: ") + kTimeAxesDifferLine);
    rs = ResampleOnto(f1, f2);
    p1 = &rs.File1;
    p2 = &rs.File2;
    // From here on, p1, p2 and N refer to the resampled pair.
    N = rs.File1.Time.size();
    out.resampled = "run linearly interpolated onto the reference's " + std::to_string(N) + " times from " +
                    FormatGeneral(rs.From) + " s to " + FormatGeneral(rs.To) + " s";
  }

  // The catalogues come from the files as given, while values are read through p1 and p2.
  const Catalogue cat1 = BuildCatalogue(true, f1);
  const Catalogue cat2 = BuildCatalogue(true, f2);
  const ListMaps maps = MatchCatalogues(cat1, cat2);
  if (maps.ListCount == 0) throw CodedError(kNoIntersection);

  CompareRunInput in;
  in.File1 = p1;
  in.File2 = p2;
  in.Maps = &maps;
  in.ParCount1 = cat1.ParCount;
  in.N = N;
  in.Config = options.Config;
  CompareRunOptions ro;
  ro.Threads = options.Threads;
  // One RunCompare grades every matched parameter under the default config; matching rules regrade
  // some of them below.
  const CompareRunResult res = RunCompare(in, ro);

  const size_t count = static_cast<size_t>(maps.ListCount);
  const size_t rowsA = p1->Time.size(), rowsB = p2->Time.size();
  out.common = maps.ListCount;
  out.points = static_cast<int64_t>(N);
  out.failed = 0;
  out.parameters.assign(count, ReportParameter{});
  std::span<const double> time(p1->Time.data(), N);
  // A few columns of both files at a time: one pass over a file read on
  // demand serves the whole block.
  constexpr size_t kBlock = 64;
  // Each buffer holds up to kBlock columns of one file, with column j at j * rows.
  std::vector<double> bufA(kBlock * rowsA), bufB(kBlock * rowsB);
  FftWorkspace ws;
  for (size_t first = 0; first < count; first += kBlock) {
    const size_t n = std::min(kBlock, count - first);
    std::vector<int> c1(n), c2(n);
    std::vector<std::span<double>> o1, o2;
    for (size_t j = 0; j < n; ++j) {
      c1[j] = maps.ListPar1[first + j];
      c2[j] = maps.ListPar2[first + j];
      o1.emplace_back(bufA.data() + j * rowsA, rowsA);
      o2.emplace_back(bufB.data() + j * rowsB, rowsB);
    }
    Columns(*p1, c1, o1);
    Columns(*p2, c2, o2);
    for (size_t j = 0; j < n; ++j) {
      const size_t i = first + j;
      ReportParameter& p = out.parameters[i];
      const std::span<const double> a(bufA.data() + j * rowsA, rowsA);
      const std::span<const double> b(bufB.data() + j * rowsB, rowsB);
      p.name = std::string(cat1.ParName[static_cast<size_t>(maps.ListPar1[i])]);
      SeriesGrade g = res.Grades[i];
      CriteriaConfig config = options.Config;
      // A matching rule replaces the default grade with one computed from this block's columns
      // under the rule's thresholds; ws is reused across these calls.
      if (const ThresholdRule* rule = FindRule(options.Rules, p.name)) {
        p.rule = rule->Pattern;
        config = ApplyRule(options.Config, *rule);
        g = CompareSeries(a, b, N, config, ws);
      }
      p.rms = g.rms;
      p.fft = g.fft;
      p.flag = g.flag;
      // The limits stored are the ones actually used for this parameter, rule included, and
      // WorstFirst divides by them.
      p.fftLimit = config.FftLimit;
      p.rmsLimit = config.RmsLimit;
      p.peakLimit = config.PeakLimit;
      p.peak = PeakPercent(a.first(N), b.first(N));
      if (options.FirstDivergence) p.firstDivergence = FirstDivergence(time, a.first(N), b.first(N), config.PeakLimit);
      if (p.Failed()) {
        ++out.failed;
        // Plots are built only for failed parameters.
        p.plot = ThinPlot(time, a.first(N), b.first(N), options.PlotBuckets);
      }
    }
  }
}

std::vector<size_t> WorstFirst(const std::vector<ReportParameter>& ps) {
  // Scores a value against its limit: NaN is infinitely bad, and so is any nonzero value when the
  // limit is zero or negative; an rms of 3 against a limit of 2 scores 1.5.
  auto ratio = [](double v, double limit) {
    if (std::isnan(v)) return std::numeric_limits<double>::infinity();
    return limit > 0 ? std::fabs(v) / limit : (v != 0 ? std::numeric_limits<double>::infinity() : 0.0);
  };
  std::vector<double> score(ps.size());
  for (size_t i = 0; i < ps.size(); ++i) {
    const ReportParameter& p = ps[i];
    score[i] = std::max({ratio(p.rms, p.rmsLimit), ratio(p.fft, p.fftLimit), ratio(p.peak, p.peakLimit)});
  }
  std::vector<size_t> order(ps.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Failed parameters come first, then higher scores, then names in ascending order; stable_sort
  // keeps the input order for equal names.
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
    if (ps[x].Failed() != ps[y].Failed()) return ps[x].Failed();
    if (score[x] != score[y]) return score[x] > score[y];
    return ps[x].name < ps[y].name;
  });
  return order;
}

}  // namespace trendix
