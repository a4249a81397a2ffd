#pragma once
#include <string>
#include <vector>

namespace trendix::test {

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built trendix-cli with the arguments (no shell involved);
// `input` is its standard input.
CliRun RunCli(const std::string& cli, const std::vector<std::string>& args, const std::string& input = {});

}  // namespace trendix::test
