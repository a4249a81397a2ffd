/*
 * Sorts a subcommand's argument list once, in the constructor, into positional arguments, set
 * flags and option values; any name not listed throws UsageError. Value options go into a
 * multimap, so a repeated option keeps every value in the order given. The numeric getters parse
 * the last value and throw UsageError on bad text.
 */
#include "CliArgs.h"

#include <algorithm>
#include <charconv>

#include "core/util/NumberFormat.h"

namespace trendix::cli {

CliArgs::CliArgs(const std::vector<std::string>& args, const std::vector<std::string>& flags,
                 const std::vector<std::string>& valueOptions) {
  auto known = [](const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A dash followed by a digit or a dot, as in "-5" or "-.5", is a positional value and not an
    // option. A lone "-" is positional too.
    if (a.size() > 1 && a[0] == '-' && !(a.size() > 1 && (std::isdigit(static_cast<unsigned char>(a[1])) || a[1] == '.'))) {
      std::string name = a, value;
      const size_t eq = a.find('=');
      // Only "--name=value" is split. "-o=x" stays a whole name and is unknown unless listed.
      const bool inlineValue = a.rfind("--", 0) == 0 && eq != std::string::npos;
      if (inlineValue) {
        name = a.substr(0, eq);
        value = a.substr(eq + 1);
      }
      // A flag written with "=value" is not taken as a flag; it must also be a value option, or it
      // is refused.
      if (known(flags, name) && !inlineValue) {
        flagsSet_.push_back(name);
      } else if (known(valueOptions, name)) {
        if (!inlineValue) {
          // A value option given as the last argument has nothing to take and is refused.
          if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
          value = args[++i];
        }
        values_.emplace(name, value);
      } else {
        throw UsageError("unknown option " + a);
      }
    } else {
      positional_.push_back(a);
    }
  }
}

bool CliArgs::Flag(const std::string& name) const {
  return std::find(flagsSet_.begin(), flagsSet_.end(), name) != flagsSet_.end();
}

std::string CliArgs::Value(const std::string& name, const std::string& fallback) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  // the last one given wins
  auto range = values_.equal_range(name);
  std::string v;
  // Equal keys keep their insertion order in a multimap, so the last value in the range is the
  // last one given. Example: "--rms 1 --rms 2" gives "2".
  for (auto i = range.first; i != range.second; ++i) v = i->second;
  return v;
}

std::vector<std::string> CliArgs::Values(const std::string& name) const {
  std::vector<std::string> out;
  auto range = values_.equal_range(name);
  for (auto i = range.first; i != range.second; ++i) out.push_back(i->second);
  return out;
}

double CliArgs::Real(const std::string& name, double fallback) const {
  if (!Has(name)) return fallback;
  double v = 0;
  if (!ParseReal(Value(name), v)) throw UsageError("option " + name + " needs a number, not '" + Value(name) + "'");
  return v;
}

long long CliArgs::Integer(const std::string& name, long long fallback) const {
  if (!Has(name)) return fallback;
  const std::string s = Value(name);
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars refuses spaces, a leading '+', trailing text and values that overflow long long.
  if (ec != std::errc() || p != s.data() + s.size())
    throw UsageError("option " + name + " needs an integer, not '" + s + "'");
  return v;
}

}  // namespace trendix::cli
