#include "core/analysis/CompareRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>

#include "core/util/Rounding.h"

namespace trendix {

std::string FftKeysLogLine(int32_t failureCount) {
  return ">> " + std::to_string(failureCount) + " FFT keys selected.";
}

namespace {

// Columns of a file's records as the run can reach them.
int64_t ColumnCount(const LoadedFile& f) {
  return f.InMemory() ? static_cast<int64_t>(f.Values.Cols()) : int64_t{f.ValueCount} - 1;
}

void Validate(const CompareRunInput& in) {
  if (!in.File1 || !in.File2 || !in.Maps) throw std::invalid_argument("compare run needs two files and the list maps");
  const ListMaps& m = *in.Maps;
  const size_t count = static_cast<size_t>(std::max(m.ListCount, 0));
  if (m.ListPar1.size() < count || m.ListPar2.size() < count)
    throw std::invalid_argument("list maps are shorter than the list");
  const size_t rows1 = in.File1->Time.size(), rows2 = in.File2->Time.size();
  if (in.N == 0 || in.N > rows1 || in.N > rows2)
    throw std::invalid_argument("comparison length " + std::to_string(in.N) + " does not fit the files (" +
                                std::to_string(rows1) + " and " + std::to_string(rows2) + " records)");
  for (const LoadedFile* f : {in.File1, in.File2})
    if (f->InMemory() && f->Values.Rows() < f->Time.size())
      throw std::invalid_argument("held values are shorter than the time axis: " + f->path);
  const int64_t cols1 = std::min<int64_t>(ColumnCount(*in.File1), in.ParCount1), cols2 = ColumnCount(*in.File2);
  for (size_t i = 0; i < count; ++i) {
    if (m.ListPar1[i] < 0 || m.ListPar1[i] >= cols1 || m.ListPar2[i] < 0 || m.ListPar2[i] >= cols2)
      throw std::invalid_argument("list row " + std::to_string(i) + " names a column outside the files");
  }
}

// Copies columns of held values into column-major buffers, one record row
// at a time, so the rows are walked once instead of once per column.
void GatherColumns(const Re2Array& values, std::span<const int> cols, size_t rows, double* out) {
  const size_t n = cols.size();
  if (n == 0) return;
  // Wide records put every row on a page of its own: fetch a few rows ahead.
  constexpr size_t kAhead = 12;
  for (size_t r = 0; r < rows; ++r) {
    const double* row = values.Row(r).data();
    if (r + kAhead < rows) {
      const double* ahead = values.Row(r + kAhead).data();
      __builtin_prefetch(ahead + cols[0]);
      __builtin_prefetch(ahead + cols[n - 1]);
    }
    for (size_t j = 0; j < n; ++j) out[j * rows + r] = row[cols[j]];
  }
}

// Fills `rows` values of each column into out (column-major): gathered from
// memory, or one streaming pass over the file for the whole block.
void FillColumns(const LoadedFile& f, std::span<const int> cols, size_t rows, double* out) {
  if (f.InMemory()) {
    GatherColumns(f.Values, cols, rows, out);
    return;
  }
  std::vector<std::span<double>> outs;
  outs.reserve(cols.size());
  for (size_t j = 0; j < cols.size(); ++j) outs.emplace_back(out + j * rows, rows);
  ReadColumnsOf(f, cols, outs);
}

// Runs workers, while the calling thread waits and turns the count of
// graded rows into progress positions. The first exception of a worker
// stops the others and is rethrown here.
class Monitor {
 public:
  Monitor(size_t total, const ProgressFn& progress) : total_(total), progress_(progress) {}

  bool Stopped() const { return stop_.load(std::memory_order_relaxed); }

  void RowDone() {
    done_.fetch_add(1, std::memory_order_relaxed);
    if (progress_) cv_.notify_one();
  }

  void Run(const std::vector<std::function<void()>>& jobs) {
    std::vector<std::thread> threads;
    threads.reserve(jobs.size());
    size_t finished = 0;
    try {
      for (const auto& job : jobs) {
        threads.emplace_back([this, &job, &finished] {
          try {
            job();
          } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!error_) error_ = std::current_exception();
            stop_ = true;
          }
          std::lock_guard<std::mutex> lock(mutex_);
          ++finished;
          cv_.notify_one();
        });
      }
    } catch (...) {
      // The system refused a thread: stop and join the ones running.
      stop_ = true;
      for (auto& t : threads) t.join();
      throw;
    }
    try {
      std::unique_lock<std::mutex> lock(mutex_);
      while (finished < jobs.size()) {
        cv_.wait_for(lock, std::chrono::milliseconds(100));
        lock.unlock();
        Report();
        lock.lock();
      }
    } catch (...) {
      // A throwing progress callback stops the workers before it travels on.
      stop_ = true;
      for (auto& t : threads) t.join();
      throw;
    }
    for (auto& t : threads) t.join();
    Report();
    if (error_) std::rethrow_exception(error_);
  }

  bool Cancelled() const { return cancelled_; }

 private:
  // Position of the bar after list row i: i * 100 / (count - 1), rounded
  // (100 for a list of one).
  void Report() {
    const size_t done = done_.load(std::memory_order_relaxed);
    if (!progress_ || done == 0 || cancelled_) return;
    const int pos = total_ <= 1 ? 100
                                : static_cast<int>(RoundToInt(static_cast<double>(done - 1) * 100.0 /
                                                              static_cast<double>(total_ - 1)));
    if (pos == lastPos_) return;
    lastPos_ = pos;
    if (!progress_(pos)) {
      cancelled_ = true;
      stop_ = true;
    }
  }

  const size_t total_;
  const ProgressFn& progress_;
  std::atomic<size_t> done_{0};
  std::atomic<bool> stop_{false};
  bool cancelled_ = false;
  int lastPos_ = -1;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::exception_ptr error_;
};

}  // namespace

CompareRunResult RunCompare(const CompareRunInput& in, const CompareRunOptions& options) {
  Validate(in);
  const ListMaps& maps = *in.Maps;
  const size_t count = static_cast<size_t>(std::max(maps.ListCount, 0));
  const size_t cols1 = static_cast<size_t>(std::max(in.ParCount1, 0));
  const LoadedFile& f1 = *in.File1;
  const LoadedFile& f2 = *in.File2;
  // a holds every point of file 1 (the cut-off looks at all of them), b
  // only the compared ones.
  const size_t rowsA = f1.Time.size();
  const size_t rowsB = in.N;
  const size_t bytesPerRow = (rowsA + rowsB) * sizeof(double);

  CompareRunResult res;
  res.RmsResult.assign(cols1, 0.0);
  res.FftResult.assign(cols1, 0.0);
  res.ParColor.assign(cols1, kParColorBlack);
  res.Grades.assign(count, SeriesGrade{});
  if (count == 0) {
    res.LogLine = FftKeysLogLine(0);
    return res;
  }

  // Rows in file-1 column order: neighbouring columns share the cache lines
  // of each record.
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t x, size_t y) { return maps.ListPar1[x] < maps.ListPar1[y]; });

  size_t threads = options.Threads > 0 ? static_cast<size_t>(options.Threads)
                                       : std::max<size_t>(1, std::thread::hardware_concurrency());
  threads = std::max<size_t>(1, std::min(threads, count));
  Monitor monitor(count, options.Progress);

  auto gradeRange = [&](const double* bufA, const double* bufB, const size_t* rows, size_t n, FftWorkspace& ws) {
    for (size_t j = 0; j < n && !monitor.Stopped(); ++j) {
      res.Grades[rows[j]] = CompareSeries({bufA + j * rowsA, rowsA}, {bufB + j * rowsB, rowsB}, in.N, in.Config, ws);
      monitor.RowDone();
    }
  };

  // Held values and files mapped for the load are reached without a pass
  // over the file: each worker gathers and grades small blocks of its own,
  // so gathering and transforming overlap on both cores.
  auto direct = [](const LoadedFile& f) { return f.InMemory() || f.Mapping != nullptr; };
  if (direct(f1) && direct(f2)) {
    const size_t perWorker = std::max<size_t>(1, options.BlockBytes / threads / bytesPerRow);
    const size_t block = std::clamp<size_t>(count / (threads * 4), 1, std::min<size_t>(32, perWorker));
    std::atomic<size_t> next{0};
    std::vector<std::function<void()>> jobs(threads, [&] {
      FftWorkspace ws;
      std::vector<double> bufA(block * rowsA), bufB(block * rowsB);
      std::vector<int> c1(block), c2(block);
      while (!monitor.Stopped()) {
        const size_t first = next.fetch_add(block);
        if (first >= count) break;
        const size_t n = std::min(block, count - first);
        for (size_t j = 0; j < n; ++j) {
          c1[j] = maps.ListPar1[order[first + j]];
          c2[j] = maps.ListPar2[order[first + j]];
        }
        FillColumns(f1, {c1.data(), n}, rowsA, bufA.data());
        FillColumns(f2, {c2.data(), n}, rowsB, bufB.data());
        gradeRange(bufA.data(), bufB.data(), order.data() + first, n, ws);
      }
    });
    monitor.Run(jobs);
  } else {
    // Blocks as large as the memory allows: each file is streamed once per
    // block, the two files side by side, then the workers grade the block.
    const size_t block = std::clamp<size_t>(options.BlockBytes / bytesPerRow, 1, count);
    std::vector<double> bufA(block * rowsA), bufB(block * rowsB);
    std::vector<int> c1(block), c2(block);
    std::vector<FftWorkspace> spaces(threads);
    for (size_t first = 0; first < count && !monitor.Stopped(); first += block) {
      const size_t n = std::min(block, count - first);
      for (size_t j = 0; j < n; ++j) {
        c1[j] = maps.ListPar1[order[first + j]];
        c2[j] = maps.ListPar2[order[first + j]];
      }
      monitor.Run({[&] { FillColumns(f1, {c1.data(), n}, rowsA, bufA.data()); },
                   [&] { FillColumns(f2, {c2.data(), n}, rowsB, bufB.data()); }});
      std::atomic<size_t> next{0};
      std::vector<std::function<void()>> jobs;
      for (size_t t = 0; t < threads; ++t) {
        jobs.emplace_back([&, t] {
          while (!monitor.Stopped()) {
            const size_t j = next.fetch_add(1);
            if (j >= n) break;
            gradeRange(bufA.data() + j * rowsA, bufB.data() + j * rowsB, order.data() + first + j, 1, spaces[t]);
          }
        });
      }
      monitor.Run(jobs);
    }
  }

  if (monitor.Cancelled()) {
    res.Cancelled = true;
    return res;
  }
  for (size_t i = 0; i < count; ++i) {
    const size_t p = static_cast<size_t>(maps.ListPar1[i]);
    const SeriesGrade& g = res.Grades[i];
    res.RmsResult[p] = g.rms;
    res.FftResult[p] = g.fft;
    res.ParColor[p] = kParColorBlack;
    if (g.Failed()) {
      ++res.FailureCount;
      res.ParColor[p] = kParColorRed;
    }
  }
  res.LogLine = FftKeysLogLine(res.FailureCount);
  return res;
}

}  // namespace trendix
