/*
 * Turns campaign text into manifest pairs and a shard selector. ParseManifest hands each line's
 * words from ForEachWordLine into a ManifestPair and keeps the line number for later messages.
 * ParseShard reads "K/N" into the Shard whose Takes picks list positions.
 */
#include "core/analysis/Campaign.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "core/util/WordLines.h"

namespace trendix {

std::vector<ManifestPair> ParseManifest(const std::string& text, const std::string& fileName) {
  std::vector<ManifestPair> out;
  ForEachWordLine(text, [&](int number, const std::vector<std::string>& words) {
    // Only two or three words are accepted. The first bad line throws with the file name and line
    // number, so a partly bad manifest returns nothing.
    if (words.size() < 2 || words.size() > 3)
      throw std::runtime_error(fileName + ":" + std::to_string(number) + ": expected 'reference run [thresholds]', " +
                               FieldCount(words.size()));
    ManifestPair p;
    p.reference = words[0];
    p.run = words[1];
    if (words.size() == 3) p.thresholds = words[2];
    p.line = number;
    out.push_back(std::move(p));
  });
  return out;
}

Shard ParseShard(const std::string& text) {
  const size_t slash = text.find('/');
  Shard s;
  auto number = [](const std::string& t, int64_t& v) {
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // A field counts only if it is non-empty and from_chars consumes all of it, so "2/" and "/4"
    // throw. "2/4" gives K=2 and N=4, while "5/4" fails the range check.
    return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
  };
  if (slash == std::string::npos || !number(text.substr(0, slash), s.K) || !number(text.substr(slash + 1), s.N) ||
      s.N < 1 || s.K < 1 || s.K > s.N)
    throw std::runtime_error("--shard takes K/N with 1 <= K <= N, not '" + text + "'");
  return s;
}

}  // namespace trendix
