#include "core/analysis/Criteria.h"

#include <fasttransforms.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "core/util/Rounding.h"

namespace trendix {

struct FftWorkspace::Impl {
  alglib::complex_1d_array x;
  size_t length = 0;
  // cos and sin of 2 pi m / N for m < N/2, kept for the last even N.
  std::vector<double> cosW, sinW;
  size_t twiddleN = 0;

  // Sized once per length: a fresh array per parameter would allocate and
  // fault in megabytes for every transform.
  alglib::complex* Prepare(size_t n) {
    if (length != n) {
      x.setlength(static_cast<alglib::ae_int_t>(n));
      length = n;
    }
    return x.getcontent();
  }

  void Twiddles(size_t N) {
    if (twiddleN == N) return;
    const size_t M = N / 2;
    cosW.resize(M);
    sinW.resize(M);
    for (size_t m = 0; m < M; ++m) {
      const double w = 2.0 * std::numbers::pi * static_cast<double>(m) / static_cast<double>(N);
      cosW[m] = std::cos(w);
      sinW[m] = std::sin(w);
    }
    twiddleN = N;
  }

  void Transform(size_t n) {
    try {
      alglib::fftc1d(x, static_cast<alglib::ae_int_t>(n));
    } catch (const alglib::ap_error& e) {
      // ALGLIB's error type is no std::exception; keep it from ending the program.
      throw std::runtime_error("Fourier transform failed: " + e.msg);
    }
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
  const size_t H = SpectrumHalf(N);
  double sum = 0;
  auto add = [&](double re, double im) {
    const double s = re * re + im * im;
    if (s >= T) sum += 2.0 * std::sqrt(s) / n;
  };
  if (N % 2 == 1) {
    alglib::complex* x = ws.Prepare(N);
    // Members are set directly: alglib::complex's assignment is an
    // out-of-line call, one per value.
    for (size_t k = 0; k < N; ++k) {
      x[k].x = value(k);
      x[k].y = 0.0;
    }
    ws.Transform(N);
    x = ws.x.getcontent();
    if (x[0].x >= 1e-10) sum += x[0].x / n;
    for (size_t m = 1; m < H; ++m) add(x[m].x, x[m].y);
    return sum;
  }
  // An even-length real series is transformed as a complex series of half
  // the length (even samples as real parts, odd ones as imaginary parts) and
  // the two halves' spectra are separated again: the same length-N spectrum
  // for half the work.
  const size_t M = N / 2;
  alglib::complex* z = ws.Prepare(M);
  for (size_t j = 0; j < M; ++j) {
    z[j].x = value(2 * j);
    z[j].y = value(2 * j + 1);
  }
  ws.Transform(M);
  ws.Twiddles(N);
  z = ws.x.getcontent();
  const double X0 = z[0].x + z[0].y;
  if (X0 >= 1e-10) sum += X0 / n;
  for (size_t m = 1; m < H; ++m) {
    if (m == M) {  // the Nyquist coefficient is real
      add(z[0].x - z[0].y, 0.0);
      continue;
    }
    const alglib::complex& Zm = z[m];
    const alglib::complex& Zr = z[M - m];
    // Even part E = (Z[m] + conj Z[M-m]) / 2, odd part O = (Z[m] - conj Z[M-m]) / 2i,
    // X[m] = E + exp(-2 pi i m / N) O.
    const double Er = 0.5 * (Zm.x + Zr.x), Ei = 0.5 * (Zm.y - Zr.y);
    const double Or = 0.5 * (Zm.y + Zr.y), Oi = -0.5 * (Zm.x - Zr.x);
    const double c = ws.cosW[m], s = ws.sinW[m];
    add(Er + c * Or + s * Oi, Ei + c * Oi - s * Or);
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
