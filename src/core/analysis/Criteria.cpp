#include "analysis/Criteria.h"

#include <fasttransforms.h>

#include <cmath>
#include <stdexcept>

#include "util/Rounding.h"

namespace trendix {

struct FftWorkspace::Impl {
  alglib::complex_1d_array x;
  size_t length = 0;

  // Sized once per length: a fresh array per parameter would allocate and
  // fault in megabytes for every transform.
  alglib::complex* Prepare(size_t n) {
    if (length != n) {
      x.setlength(static_cast<alglib::ae_int_t>(n));
      length = n;
    }
    return x.getcontent();
  }
};

FftWorkspace::FftWorkspace() : impl_(std::make_unique<Impl>()) {}
FftWorkspace::~FftWorkspace() = default;

size_t SpectrumHalf(size_t N) { return static_cast<size_t>(RoundHalfEven((static_cast<double>(N) + 1.0) / 2.0)); }

namespace {

// Transforms the N values already in the workspace and sums the amplitudes
// the criterion collects. The zero-frequency test is signed: a negative mean
// contributes nothing.
double TransformedAmplitudeSum(FftWorkspace::Impl& ws, size_t N) {
  try {
    alglib::fftc1d(ws.x, static_cast<alglib::ae_int_t>(N));
  } catch (const alglib::ap_error& e) {
    // ALGLIB's error type is no std::exception; keep it from ending the program.
    throw std::runtime_error("Fourier transform failed: " + e.msg);
  }
  const alglib::complex* X = ws.x.getcontent();
  const double n = static_cast<double>(N);
  const double T = n * 1e-20 * n;
  double sum = 0;
  if (X[0].x >= 1e-10) sum += X[0].x / n;
  const size_t H = SpectrumHalf(N);
  for (size_t m = 1; m < H; ++m) {
    const double s = X[m].x * X[m].x + X[m].y * X[m].y;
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
    alglib::complex* x = ws.Prepare(N);
    for (size_t k = 0; k < N; ++k) x[k] = alglib::complex(a[k], 0.0);
    const double A1 = TransformedAmplitudeSum(ws, N);
    // The transform of an all-zero difference is exactly zero: skip it.
    double A2 = 0;
    if (differs) {
      x = ws.Prepare(N);
      for (size_t k = 0; k < N; ++k) x[k] = alglib::complex(a[k] - b[k], 0.0);
      A2 = TransformedAmplitudeSum(ws, N);
    }
    g.fft = A1 != 0 ? A2 / A1 : 0.0;
  }

  if (std::fabs(peak) > config.CutOff) {
    const bool rmsFails = std::fabs(g.rms) > config.RmsLimit;
    const bool fftFails = g.fft > config.FftLimit;
    if (config.CriteriaMode == kFftOrRms ? (rmsFails || fftFails) : (rmsFails && fftFails)) g.flag = 1;
  }
  return g;
}

}  // namespace trendix
