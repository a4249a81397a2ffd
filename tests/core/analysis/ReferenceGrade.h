#pragma once
// An independent grading of one parameter, written straight from the
// criteria's definition with a direct O(N^2) Fourier sum (no FFT library),
// so that the tests check the formulas and not only the code paths.
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "core/analysis/Criteria.h"

namespace trendix::test {

struct ReferenceResult {
  double rms = 0;
  double fft = 0;
  int flag = -1;
};

// Coefficients kept: 0 .. H-1 with H = (N+1)/2 rounded half to even. For
// odd N that is (N+1)/2; for even N the half lies between N/2 and N/2+1 and
// the even one of the two wins.
inline size_t ReferenceHalf(size_t N) {
  if (N % 2 == 1) return (N + 1) / 2;
  return (N / 2) % 2 == 0 ? N / 2 : N / 2 + 1;
}

// Sum of the amplitudes of x[0..N-1] by the direct Fourier sum.
inline double ReferenceAmplitudes(const std::vector<double>& x, size_t N) {
  const double n = static_cast<double>(N);
  // exp(-2 pi i j / N) for j = 0 .. N-1; the angle of m*k is (m*k mod N).
  std::vector<long double> c(N), s(N);
  for (size_t j = 0; j < N; ++j) {
    const long double w = 2.0L * std::numbers::pi_v<long double> * static_cast<long double>(j) / n;
    c[j] = std::cos(w);
    s[j] = std::sin(w);
  }
  double total = 0;
  for (size_t m = 0; m < ReferenceHalf(N); ++m) {
    long double re = 0, im = 0;
    for (size_t k = 0; k < N; ++k) {
      re += x[k] * c[(m * k) % N];
      im -= x[k] * s[(m * k) % N];
    }
    if (m == 0) {
      if (static_cast<double>(re) >= 1e-10) total += static_cast<double>(re) / n;
    } else {
      const double mag2 = static_cast<double>(re * re + im * im);
      if (mag2 >= n * n * 1e-20) total += 2.0 * std::sqrt(mag2) / n;
    }
  }
  return total;
}

inline ReferenceResult ReferenceGrade(const std::vector<double>& a, const std::vector<double>& b, size_t N,
                                      const CriteriaConfig& c) {
  ReferenceResult r;
  double sumSq = 0, sum = 0;
  std::vector<double> diff(N);
  for (size_t k = 0; k < N; ++k) {
    diff[k] = a[k] - b[k];
    if (a[k] != 0 && std::fabs(diff[k] / a[k]) > c.PeakLimit / 100) r.flag = 0;
    sumSq += diff[k] * diff[k];
    sum += a[k];
  }
  const double mean = sum / static_cast<double>(N);
  r.rms = mean == 0 ? 0 : std::sqrt(sumSq / static_cast<double>(N)) * 100 / mean;
  double peak = a[0];
  for (double v : a) peak = std::max(peak, v);
  if (c.DoFft) {
    const double a1 = ReferenceAmplitudes(a, N);
    r.fft = a1 == 0 ? 0 : ReferenceAmplitudes(diff, N) / a1;
  }
  if (std::fabs(peak) > c.CutOff) {
    const bool byRms = std::fabs(r.rms) > c.RmsLimit, byFft = r.fft > c.FftLimit;
    if (c.Mode == CriteriaMode::FftOrRms ? (byRms || byFft) : (byRms && byFft)) r.flag = 1;
  }
  return r;
}

}  // namespace trendix::test
