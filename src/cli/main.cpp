// trendix-cli: the Trendix core behind subcommands.
// Exit status: 0 ok, 1 compare found failing parameters, 2 any error.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "CliArgs.h"
#include "Commands.h"
#include "core/results/ErrorCodes.h"

namespace trendix::cli {
namespace {

// Commands are listed, looked up and shown in usage in this order; the name must match exactly.
const Command kCommands[] = {
    {"info", "info FILE [--json]", RunInfo},
    {"ranges", "ranges FILE [--seek] [--json]", RunRanges},
    {"compare",
     "compare A B [--fft X] [--rms X] [--peak X] [--cutoff X] [--mode and|or] [--no-fft] [--seek] [--json]"
     " [--junit OUT.xml] [--html OUT.html] [--first-divergence] [--thresholds FILE] [--resample]",
     RunCompareCommand},
    {"list", "list FILE [--json]", RunList},
    {"export",
     "export FILE -o OUT [--param NAME]... [--grapher] [--shift SEC] [--from T0] [--to T1] [--seek]",
     RunExport},
    {"convert", "convert IN OUT", RunConvert},
    {"eval", "eval FILE EXPR|-|--file PATH [--index K] [--series] [--seek]", RunEval},
    {"integrate", "integrate FILE --param NAME... [--from A] [--to B] [--seek]", RunIntegrate},
    {"tail", "tail FILE [--param NAME]... [--interval S]", RunTail},
    {"campaign",
     "campaign MANIFEST [--jobs N] [--shard K/N] [--junit OUT] [--html OUT] [--json OUT] [--resample]"
     " [--fft X] [--rms X] [--peak X] [--cutoff X] [--mode and|or] [--no-fft] [--seek]",
     RunCampaign},
    {"report", "report merge SHARD.json... [--json OUT] [--junit OUT] [--html OUT]", RunReport},
};

// Prints the usage line of every command and the exit-status summary.
void PrintUsage(std::ostream& out) {
  out << "usage: trendix-cli COMMAND ...\n";
  for (const Command& c : kCommands) out << "  trendix-cli " << c.usage << "\n";
  out << "  trendix-cli --help | --version\n"
         "Exit status: 0 ok, 1 compare found failing parameters, 2 any error.\n";
}

}  // namespace
}  // namespace trendix::cli

int main(int argc, char** argv) {
  using namespace trendix;
  using namespace trendix::cli;
  // Unsyncs the C++ streams from C stdio so std::cout keeps its own buffer.
  std::ios::sync_with_stdio(false);
  // --version counts only as the sole argument.
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "trendix-cli " << TRENDIX_VERSION << "\n";
    return 0;
  }
  // With no command, usage goes to standard error with status 2; --help or -h print it to standard
  // output with status 0.
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    PrintUsage(argc < 2 ? std::cerr : std::cout);
    return argc < 2 ? 2 : 0;
  }
  const std::string name = argv[1];
  const Args args(argv + 2, argv + argc);
  for (const Command& c : kCommands) {
    if (name != c.name) continue;
    // The more specific handlers come first, and each error ends with status 2. A usage error also
    // repeats that command's usage line.
    try {
      const int status = c.run(args);
      // Output is flushed before returning so it is complete even when the status is nonzero.
      std::cout.flush();
      return status;
    } catch (const UsageError& e) {
      std::cerr << "error: " << e.what() << "\nusage: trendix-cli " << c.usage << "\n";
    } catch (const CodedError& e) {
      std::cerr << "error " << e.code() << ": " << e.what() << "\n";
    } catch (const std::exception& e) {
      std::cerr << "error: " << e.what() << "\n";
    }
    return 2;
  }
  // An unmatched name prints the full usage to standard error.
  std::cerr << "error: unknown command '" << name << "'\n";
  PrintUsage(std::cerr);
  return 2;
}
