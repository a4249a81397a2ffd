#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/results/Common.h"

namespace trendix {

// How the RMS and Fourier tests combine into a failure.
enum class CriteriaMode : uint8_t {
  FftOrRms,   // either test failing fails the parameter
  FftAndRms,  // both tests must fail
};

// The name of each mode as the dialog, the log and the command line show it.
struct CriteriaModeName {
  CriteriaMode mode;
  const char* caption;  // "FFT or RMS"
  const char* option;   // the command line's --mode value: "or"
};
inline constexpr CriteriaModeName kCriteriaModeNames[] = {
    {CriteriaMode::FftOrRms, "FFT or RMS", "or"},
    {CriteriaMode::FftAndRms, "FFT and RMS", "and"},
};
const char* CriteriaModeCaption(CriteriaMode mode);
// The mode of a --mode value; false for an unknown one.
bool CriteriaModeOfOption(const std::string& option, CriteriaMode& mode);

// Thresholds of the comparison criteria as the "FFT input" dialog accepts
// them (defaults are the dialog's initial texts).
struct CriteriaConfig {
  double FftLimit = 0.3;   // Fourier criterion, dimensionless ratio
  double RmsLimit = 2.0;   // per cent of the reference mean
  double PeakLimit = 5.0;  // per cent of the reference value
  double CutOff = 1.0e-5;  // references whose maximum stays within this never fail RMS/FFT
  CriteriaMode Mode = CriteriaMode::FftAndRms;
  bool DoFft = true;
};

// The grade of one parameter. flag: -1 passes, 0 the peak difference
// failed at some point, 1 the RMS/Fourier test failed (overrides 0).
struct SeriesGrade {
  double rms = 0;
  double fft = 0;
  int32_t flag = -1;
  bool Failed() const { return flag >= 0; }
};

// Scratch of the Fourier transform, reused by one worker across many
// parameters of the same length. Not shared between threads.
class FftWorkspace {
 public:
  FftWorkspace();
  ~FftWorkspace();
  FftWorkspace(const FftWorkspace&) = delete;
  FftWorkspace& operator=(const FftWorkspace&) = delete;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// Grades the reference a (all of file 1's values of the parameter) against
// b (file 2's) over the first N points. The maximum used for the cut-off is
// taken over all of a. Throws std::invalid_argument when N is 0 or longer
// than either series.
SeriesGrade CompareSeries(std::span<const double> a, std::span<const double> b, size_t N,
                          const CriteriaConfig& config);
SeriesGrade CompareSeries(std::span<const double> a, std::span<const double> b, size_t N,
                          const CriteriaConfig& config, FftWorkspace& workspace);

// The number of spectrum coefficients the Fourier criterion looks at:
// (N + 1) / 2 rounded half to even (N = 4 gives 2, N = 6 gives 4), so the
// Nyquist coefficient of an even N takes part only when N/2 is odd.
size_t SpectrumHalf(size_t N);

}  // namespace trendix
