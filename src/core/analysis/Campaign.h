#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace trendix {

// One line of a campaign manifest: "reference run [thresholds]".
struct ManifestPair {
  std::string reference, run, thresholds;  // as written; thresholds empty when absent
  int line = 0;
};

// Fields are separated by blanks; '#' starts a comment; blank lines are
// skipped. A line with one or more than three fields throws
// std::runtime_error "FILE:LINE: ...".
std::vector<ManifestPair> ParseManifest(const std::string& text, const std::string& fileName);

// "K/N" with 1 <= K <= N: the pairs whose 0-based position p has
// p % N == K - 1. Anything else throws std::runtime_error.
struct Shard {
  int64_t K = 1, N = 1;
  bool Takes(size_t position) const { return static_cast<int64_t>(position % static_cast<size_t>(N)) == K - 1; }
};
Shard ParseShard(const std::string& text);

}  // namespace trendix
