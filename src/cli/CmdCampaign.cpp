// campaign: grades the run pairs of a manifest, on several threads and/or
// as one shard of a cluster array; report merge: joins shards' JSON.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CliArgs.h"
#include "CliPairs.h"
#include "Commands.h"
#include "core/analysis/Campaign.h"
#include "core/output/CompareReport.h"
#include "core/results/ErrorCodes.h"

namespace trendix::cli {

namespace {

std::string ReadText(const std::string& path, const char* what) {
  std::error_code ec;
  // The folder check comes first, because opening a folder as a stream need not fail.
  if (std::filesystem::is_directory(path, ec)) throw FileError(path, std::string("the ") + what + " is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(path, std::string("cannot read the ") + what);
  std::ostringstream s;
  s << in.rdbuf();
  // bad() after the copy catches a read that failed partway.
  if (in.bad()) throw FileError(path, std::string("cannot read the ") + what);
  return s.str();
}

void WriteOutputs(const CliArgs& a, const std::vector<ReportPair>& pairs) {
  // Each report is written only when its option is given; with none, only the terminal summary
  // appears.
  if (a.Has("--json")) WriteReport(a.Value("--json"), ReportJson(pairs));
  if (a.Has("--junit")) WriteReport(a.Value("--junit"), ReportJUnit(pairs));
  if (a.Has("--html")) WriteReport(a.Value("--html"), ReportHtml(pairs));
}

}  // namespace

int RunCampaign(const Args& args) {
  CliArgs a(args, {"--no-fft", "--seek", "--resample"},
            {"--jobs", "--shard", "--junit", "--html", "--json", "--fft", "--rms", "--peak", "--cutoff", "--mode"});
  if (a.Positional().size() != 1) throw UsageError("campaign needs one MANIFEST");
  const CriteriaConfig config = ReportCriteria(a);
  const long long jobs = a.Integer("--jobs", 1);
  // A job count outside 1..256 is refused before any file is read.
  if (jobs < 1 || jobs > 256) throw UsageError("--jobs takes a number from 1 to 256");
  Shard shard;
  if (a.Has("--shard")) {
    try {
      shard = ParseShard(a.Value("--shard"));
    } catch (const std::runtime_error& e) {
      // A malformed shard is turned into a usage mistake, so it exits as one.
      throw UsageError(e.what());
    }
  }
  const std::string& manifestPath = a.Positional()[0];
  const std::vector<ManifestPair> manifest = ParseManifest(ReadText(manifestPath, "manifest"), manifestPath);

  // Every thresholds file is read before any pair is graded: a mistake in
  // one stops the campaign at once rather than after hours.
  std::map<std::string, std::vector<ThresholdRule>> rules;
  for (const ManifestPair& m : manifest)
    if (!m.thresholds.empty() && !rules.count(m.thresholds)) rules[m.thresholds] = LoadThresholds(m.thresholds);

  std::vector<size_t> mine;
  for (size_t i = 0; i < manifest.size(); ++i)
    if (shard.Takes(i)) mine.push_back(i);

  // The results are sized up front, and each thread writes only the slot k it claimed. No lock is
  // needed, and the report order follows the manifest whatever order the pairs finish in.
  std::vector<ReportPair> pairs(mine.size());
  std::atomic<size_t> next{0};
  const bool seek = a.Flag("--seek");
  auto worker = [&] {
    // fetch_add hands each index to exactly one thread, and a thread stops once the counter passes
    // the end.
    for (size_t k; (k = next.fetch_add(1)) < mine.size();) {
      const ManifestPair& m = manifest[mine[k]];
      PairGradingOptions o;
      o.Config = config;
      o.Resample = a.Flag("--resample");
      o.FirstDivergence = true;
      // Pairs in parallel: each grades on one thread.
      o.Threads = jobs > 1 ? 1 : 0;
      // rules is only read inside the workers, and every path was loaded beforehand, so at() finds
      // it.
      if (!m.thresholds.empty()) o.Rules = rules.at(m.thresholds);
      // keepErrors is true, so one unreadable pair is reported and the campaign goes on.
      ReportPair p = GradeFiles(m.reference, m.run, o, seek, true);
      // The manifest index is stored so that merged shards can be put back in order.
      p.index = static_cast<int64_t>(mine[k]);
      p.thresholdsFile = m.thresholds;
      pairs[k] = std::move(p);
    }
  };
  // There are never more threads than jobs or pairs, and at least one. Example: --jobs 8 with 3
  // pairs gives 3 threads; with 0 pairs one worker runs and finds nothing.
  const size_t threads = std::min<size_t>(static_cast<size_t>(jobs), std::max<size_t>(1, mine.size()));
  // A single worker runs on the calling thread without a pool.
  if (threads <= 1) {
    worker();
  } else {
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
  }
  WriteOutputs(a, pairs);
  PrintPairsSummary(pairs);
  return ReportStatus(pairs);
}

int RunReport(const Args& args) {
  if (args.empty() || args[0] != "merge") throw UsageError("report takes the subcommand merge");
  // The options are parsed after the word "merge".
  CliArgs a(Args(args.begin() + 1, args.end()), {}, {"--json", "--junit", "--html"});
  if (a.Positional().empty()) throw UsageError("report merge needs at least one SHARD.json");
  std::vector<std::vector<ReportPair>> shards;
  for (const std::string& path : a.Positional()) shards.push_back(ReadReportJson(ReadText(path, "report"), path));
  // MergeShards joins the shards' pairs into one list, and the same writers, summary and exit
  // status as campaign apply to it.
  const std::vector<ReportPair> pairs = MergeShards(std::move(shards));
  WriteOutputs(a, pairs);
  PrintPairsSummary(pairs);
  return ReportStatus(pairs);
}

}  // namespace trendix::cli
