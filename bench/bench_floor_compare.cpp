// The floor of grading two runs: what a plain program that knows nothing
// but the record layout costs. It maps both files, gathers blocks of 16
// columns on two threads and grades them with the same formulas as
// "compare" (peak difference, RMS, FFTW real-to-complex amplitude sums,
// "FFT and RMS", default thresholds). No catalogue, no checks, no
// progress: the files must hold the same parameters in the same order and
// the same times (the pair that bench_criteria --write-files makes).
//   build/bin/bench_floor_compare A.res B.res
// prints the failure count and the sums, to check against compare --json.
#include <fcntl.h>
#include <fftw3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "core/results/SelvarReader.h"

namespace {

constexpr double kFft = 0.3, kRms = 2.0, kPeak = 5.0, kCutOff = 1e-5;
constexpr size_t kBlock = 16;

struct Mapped {
  const char* base = nullptr;
  int64_t headerEnd = 0, recLen = 0, records = 0, cols = 0;
  int w = 0;
};

Mapped Map(const char* path) {
  Mapped m;
  const trendix::LayoutInfo li = trendix::DetectLayout(path);
  const trendix::SelvarHeader h = trendix::ReadHeader(path, li.w);
  const trendix::RecordGeometry g = trendix::GeometryOf(h, false);
  const int fd = ::open(path, O_RDONLY);
  struct stat st{};
  ::fstat(fd, &st);
  m.base = static_cast<const char*>(::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0));
  ::close(fd);
  m.headerEnd = g.headerEnd;
  m.recLen = g.RecordLen();
  m.records = (st.st_size - g.headerEnd) / m.recLen;
  m.cols = g.valueCount - 1;
  m.w = g.w;
  return m;
}

// Column c of every record into out (block-major: out[j * rows + r]).
void Gather(const Mapped& m, size_t c0, size_t n, size_t rows, double* out) {
  for (size_t r = 0; r < rows; ++r) {
    const char* rec = m.base + m.headerEnd + static_cast<int64_t>(r) * m.recLen + m.w + 8 + 8 * c0;
    for (size_t j = 0; j < n; ++j) std::memcpy(&out[j * rows + r], rec + 8 * j, 8);
  }
}

std::mutex gPlanner;

struct Fft {
  double* in;
  fftw_complex* out;
  fftw_plan plan;
  size_t n;
  explicit Fft(size_t len) : n(len) {
    in = fftw_alloc_real(n);
    out = fftw_alloc_complex(n / 2 + 1);
    std::lock_guard<std::mutex> lock(gPlanner);
    plan = fftw_plan_dft_r2c_1d(static_cast<int>(n), in, out, FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
  }
  ~Fft() {
    std::lock_guard<std::mutex> lock(gPlanner);
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
  }
  double Sum() {
    fftw_execute(plan);
    const double N = static_cast<double>(n);
    const size_t H = static_cast<size_t>(std::nearbyint((N + 1.0) / 2.0));  // halves to even
    double s = out[0][0] >= 1e-10 ? out[0][0] / N : 0.0;
    for (size_t m = 1; m < H; ++m) {
      const double q = out[m][0] * out[m][0] + out[m][1] * out[m][1];
      if (q >= N * 1e-20 * N) s += 2.0 * std::sqrt(q) / N;
    }
    return s;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_floor_compare A.res B.res\n");
    return 2;
  }
  const Mapped A = Map(argv[1]), B = Map(argv[2]);
  const size_t rows = static_cast<size_t>(std::min(A.records, B.records));
  const size_t cols = static_cast<size_t>(std::min(A.cols, B.cols));
  std::atomic<size_t> next{0};
  std::vector<double> rmsOf(cols), fftOf(cols);
  std::vector<int> flagOf(cols);
  auto work = [&] {
    std::vector<double> a(kBlock * rows), b(kBlock * rows);
    Fft fft(rows);
    for (;;) {
      const size_t c0 = next.fetch_add(kBlock);
      if (c0 >= cols) break;
      const size_t n = std::min(kBlock, cols - c0);
      Gather(A, c0, n, rows, a.data());
      Gather(B, c0, n, rows, b.data());
      for (size_t j = 0; j < n; ++j) {
        const double* x = &a[j * rows];
        const double* y = &b[j * rows];
        int flag = -1;
        double s1 = 0, s2 = 0, peak = x[0];
        bool differs = false;
        for (size_t k = 0; k < rows; ++k) {
          const double d = x[k] - y[k];
          if (x[k] != 0 && std::fabs(std::fabs(d) / x[k]) > kPeak / 100) flag = 0;
          s2 += d * d;
          s1 += x[k];
          peak = x[k] > peak ? x[k] : peak;
          differs = differs || d != 0;
        }
        const double N = static_cast<double>(rows);
        const double mean = s1 / N;
        const double rms = mean != 0 ? std::sqrt(s2 / N) * 100 / mean : 0.0;
        std::memcpy(fft.in, x, rows * 8);
        const double a1 = fft.Sum();
        double a2 = 0;
        if (differs) {
          for (size_t k = 0; k < rows; ++k) fft.in[k] = x[k] - y[k];
          a2 = fft.Sum();
        }
        const double q = a1 != 0 ? a2 / a1 : 0.0;
        if (std::fabs(peak) > kCutOff && std::fabs(rms) > kRms && q > kFft) flag = 1;
        rmsOf[c0 + j] = rms;
        fftOf[c0 + j] = q;
        flagOf[c0 + j] = flag;
      }
    }
  };
  std::thread other(work);
  work();
  other.join();
  size_t failed = 0;
  double sumRms = 0, sumFft = 0;
  for (size_t c = 0; c < cols; ++c) {
    failed += flagOf[c] >= 0;
    sumRms += rmsOf[c];
    sumFft += fftOf[c];
  }
  std::printf("failed=%zu sum_rms=%.10g sum_fft=%.10g\n", failed, sumRms, sumFft);
  return 0;
}
