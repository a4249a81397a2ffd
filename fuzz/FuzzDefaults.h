#pragma once
// Defaults every target runs with unless the command line says otherwise:
// inputs up to 64 kB, so that wide tables and many keys are reachable, and
// a memory limit of 2 GB that fails the run (libFuzzer's own limit is
// per input otherwise unbounded for malloc).
#include <cstring>
#include <vector>

namespace trendix::fuzz {

inline void ApplyDefaults(int* argc, char*** argv) {
  static const char* const kDefaults[] = {"-max_len=65536", "-rss_limit_mb=2048", "-malloc_limit_mb=2048"};
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  for (const char* d : kDefaults) {
    const char* eq = std::strchr(d, '=');
    bool given = false;
    for (int i = 1; i < *argc; ++i) given = given || std::strncmp((*argv)[i], d, static_cast<size_t>(eq - d + 1)) == 0;
    // Flags go before the corpus folders; libFuzzer takes them anywhere.
    if (!given) args.push_back(const_cast<char*>(d));
  }
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
}

}  // namespace trendix::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  trendix::fuzz::ApplyDefaults(argc, argv);
  return 0;
}
