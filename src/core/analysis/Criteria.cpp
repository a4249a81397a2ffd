#include "core/analysis/Criteria.h"

#include <fftw3.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

#include "core/util/Rounding.h"

namespace trendix {

namespace {

// FFTW's planner is not thread-safe (its execute is): every plan is made
// and destroyed under this lock.
std::mutex& PlannerLock() {
  static std::mutex m;
  return m;
}

}  // namespace

// One worker's real-to-complex plan for the last length it met, with its
// aligned buffers. Planning with FFTW_ESTIMATE costs microseconds, so a
// worker that meets a new length simply plans again.
struct FftWorkspace::Impl {
  double* in = nullptr;
  fftw_complex* out = nullptr;
  fftw_plan plan = nullptr;
  size_t length = 0;

  ~Impl() { Release(); }

  void Release() {
    if (plan) {
      std::lock_guard<std::mutex> lock(PlannerLock());
      fftw_destroy_plan(plan);
    }
    plan = nullptr;
    fftw_free(in);
    fftw_free(out);
    in = nullptr;
    out = nullptr;
    length = 0;
  }

  // The input buffer for a series of n values; the plan is made on first use.
  double* Prepare(size_t n) {
    if (length == n) return in;
    if (n > static_cast<size_t>(std::numeric_limits<int>::max()))
      throw std::invalid_argument("Fourier transform of " + std::to_string(n) + " points is too long");
    Release();
    in = fftw_alloc_real(n);
    out = fftw_alloc_complex(n / 2 + 1);
    if (!in || !out) {
      Release();
      throw std::bad_alloc();
    }
    {
      std::lock_guard<std::mutex> lock(PlannerLock());
      plan = fftw_plan_dft_r2c_1d(static_cast<int>(n), in, out, FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
    }
    if (!plan) {
      Release();
      throw std::runtime_error("Fourier transform of " + std::to_string(n) + " points cannot be planned");
    }
    length = n;
    return in;
  }

  // X[0 .. n/2] of the series in the input buffer.
  const fftw_complex* Transform() {
    fftw_execute(plan);
    return out;
  }
};

FftWorkspace::FftWorkspace() : impl_(std::make_unique<Impl>()) {}
FftWorkspace::~FftWorkspace() = default;

const char* CriteriaModeCaption(CriteriaMode mode) {
  for (const CriteriaModeName& n : kCriteriaModeNames)
    if (n.mode == mode) return n.caption;
  return "";
}

bool CriteriaModeOfOption(const std::string& option, CriteriaMode& mode) {
  for (const CriteriaModeName& n : kCriteriaModeNames)
    if (option == n.option) {
      mode = n.mode;
      return true;
    }
  return false;
}

size_t SpectrumHalf(size_t N) { return static_cast<size_t>(RoundHalfEven((static_cast<double>(N) + 1.0) / 2.0)); }

namespace {

// Sums the amplitudes the criterion collects from the length-N spectrum of
// the real series value(0 .. N-1): X[0].re / N when X[0].re >= 1e-10 (a
// signed test: a negative mean contributes nothing), then 2 |X[m]| / N for
// m = 1 .. H-1 whose squared magnitude reaches N*1e-20*N.
template <class Value>
double AmplitudeSum(FftWorkspace::Impl& ws, size_t N, Value value) {
  const double n = static_cast<double>(N);
  const double T = n * 1e-20 * n;
  // A real series' spectrum is mirrored, X[N-m] = conj X[m]: the half that
  // the real-to-complex transform returns (m = 0 .. N/2) holds every
  // coefficient the criterion looks at, each mirrored pair counted by the
  // factor 2 below. H never passes N/2 + 1, so for an even N the Nyquist
  // coefficient X[N/2] is in the half and counted when H reaches it.
  const size_t H = SpectrumHalf(N);
  double* x = ws.Prepare(N);
  for (size_t k = 0; k < N; ++k) x[k] = value(k);
  const fftw_complex* X = ws.Transform();
  double sum = 0;
  if (X[0][0] >= 1e-10) sum += X[0][0] / n;
  for (size_t m = 1; m < H; ++m) {
    const double s = X[m][0] * X[m][0] + X[m][1] * X[m][1];
    if (s >= T) sum += 2.0 * std::sqrt(s) / n;
  }
  return sum;
}

}  // namespace

SeriesGrade CompareSeries(std::span<const double> a, std::span<const double> b, size_t N,
                          const CriteriaConfig& config) {
  FftWorkspace ws;
  return CompareSeries(a, b, N, config, ws);
}

SeriesGrade CompareSeries(std::span<const double> a, std::span<const double> b, size_t N, const CriteriaConfig& config,
                          FftWorkspace& workspace) {
  if (N == 0) throw std::invalid_argument("comparison length is 0");
  if (N > a.size() || N > b.size())
    throw std::invalid_argument("comparison length " + std::to_string(N) + " exceeds the series (" +
                                std::to_string(a.size()) + " and " + std::to_string(b.size()) + " values)");
  SeriesGrade g;
  const double peakLimit = config.PeakLimit / 100.0;
  double S1 = 0, S2 = 0;
  bool differs = false;
  bool finite = true;
  for (size_t k = 0; k < N; ++k) {
    const double diff = a[k] - b[k];
    const double r = a[k] != 0 ? std::fabs(diff) / a[k] : 0.0;
    if (std::fabs(r) > peakLimit) g.flag = 0;
    S2 += diff * diff;
    S1 += a[k];
    differs = differs || diff != 0;
    finite = finite && std::isfinite(diff);  // false when either value is NaN or infinite
  }
  const double n = static_cast<double>(N);
  const double rmsAbs = std::sqrt(S2 / n);
  const double mean = S1 / n;
  g.rms = mean != 0 ? rmsAbs * 100.0 / mean : 0.0;

  // The maximum, not the largest magnitude, over every point of file 1.
  double peak = a[0];
  for (double v : a) peak = v > peak ? v : peak;

  if (!finite) {
    // A series with NaN or infinite values cannot be transformed and is no
    // match for anything: it fails, whatever the cut-off.
    g.fft = config.DoFft ? std::nan("") : 0.0;
    g.flag = 1;
    return g;
  }

  if (config.DoFft) {
    FftWorkspace::Impl& ws = workspace.impl();
    const double A1 = AmplitudeSum(ws, N, [&](size_t k) { return a[k]; });
    // The transform of an all-zero difference is exactly zero: skip it.
    const double A2 = differs ? AmplitudeSum(ws, N, [&](size_t k) { return a[k] - b[k]; }) : 0.0;
    g.fft = A1 != 0 ? A2 / A1 : 0.0;
  }

  if (std::fabs(peak) > config.CutOff) {
    const bool rmsFails = std::fabs(g.rms) > config.RmsLimit;
    const bool fftFails = g.fft > config.FftLimit;
    if (config.Mode == CriteriaMode::FftOrRms ? (rmsFails || fftFails) : (rmsFails && fftFails)) g.flag = 1;
  }
  return g;
}

}  // namespace trendix
