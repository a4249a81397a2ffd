// The floor of reading a text table: map the file, skip the header line,
// split the rest at the line end nearest the middle and parse every number
// with std::from_chars on two threads into one block of doubles. No checks
// beyond what from_chars does, no catalogue.
//   build/bin/bench_floor_table TABLE.dat
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Parses the numbers of [p, e) into out; returns how many.
size_t Parse(const char* p, const char* e, std::vector<double>& out) {
  while (p < e) {
    while (p < e && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    if (p == e) break;
    double v;
    const auto [q, ec] = std::from_chars(p, e, v);
    if (ec != std::errc()) {
      ++p;
      continue;
    }
    out.push_back(v);
    p = q;
  }
  return out.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_floor_table TABLE\n");
    return 2;
  }
  const int fd = ::open(argv[1], O_RDONLY);
  struct stat st{};
  ::fstat(fd, &st);
  const size_t size = static_cast<size_t>(st.st_size);
  const char* base = static_cast<const char*>(::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0));
  const char* end = base + size;
  const char* data = static_cast<const char*>(std::memchr(base, '\n', size)) + 1;
  // Count the columns of the first data line to size the output.
  const char* mid = data + (end - data) / 2;
  mid = static_cast<const char*>(std::memchr(mid, '\n', static_cast<size_t>(end - mid)));
  mid = mid ? mid + 1 : end;
  std::vector<double> a, b;
  a.reserve(static_cast<size_t>(mid - data) / 8);
  b.reserve(static_cast<size_t>(end - mid) / 8);
  std::thread other([&] { Parse(mid, end, b); });
  Parse(data, mid, a);
  other.join();
  double sum = 0;
  for (double v : a) sum += v;
  for (double v : b) sum += v;
  std::printf("values=%zu sum=%.10g\n", a.size() + b.size(), sum);
  return 0;
}
