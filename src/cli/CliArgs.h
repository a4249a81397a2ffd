#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace trendix::cli {

// A usage mistake: printed with the command's usage line, exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Options of one subcommand: positional arguments, flags, and options with
// values (repeatable options keep every value).
class CliArgs {
 public:
  // valueOptions: names that take a value ("-o", "--param", ...).
  CliArgs(const std::vector<std::string>& args, const std::vector<std::string>& flags,
          const std::vector<std::string>& valueOptions);

  const std::vector<std::string>& Positional() const { return positional_; }
  bool Flag(const std::string& name) const;
  bool Has(const std::string& name) const { return values_.count(name) > 0; }
  std::string Value(const std::string& name, const std::string& fallback = "") const;
  std::vector<std::string> Values(const std::string& name) const;
  double Real(const std::string& name, double fallback) const;
  long long Integer(const std::string& name, long long fallback) const;

 private:
  std::vector<std::string> positional_;
  std::vector<std::string> flagsSet_;
  std::multimap<std::string, std::string> values_;
};

}  // namespace trendix::cli
