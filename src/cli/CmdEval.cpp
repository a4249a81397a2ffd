/*
 * Runs the eval subcommand, which evaluates an expression against one file. ParseEvalArgs splits
 * the arguments and the file is loaded streamed. Its catalogue backs a TLoadedParameters set that
 * TExpressionEvaluator reads. The expression comes from the argument, a file or standard input.
 * With --series, each point prints as a time and value pair. Otherwise the scalar result prints,
 * or, when the evaluator sets ExprSeriesFlag, the series value at --index. Expression errors go to
 * standard error with status 2.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CliArgs.h"
#include "CliFiles.h"
#include "Commands.h"
#include "core/analysis/ExprErrors.h"
#include "core/analysis/ExpressionEvaluator.h"
#include "core/analysis/LoadedParameters.h"
#include "core/util/NumberFormat.h"

namespace trendix::cli {

namespace {

struct EvalOptions {
  std::vector<std::string> positional;
  // Record index, 0 by default, checked against the record count once the file is loaded.
  long long index = 0;
  bool series = false;
  bool seek = false;  // accepted; the columns are read on demand anyway
  std::string exprFile;  // --file PATH; "-" is standard input
};

// An expression longer than one argument allows (128 KB) comes from a file
// or standard input. Line ends and tabs are blanks to the expression.
std::string ReadExpression(const std::string& path) {
  // The cap is 64 << 20 = 67,108,864 bytes. It is checked after each 64 KiB chunk is appended, so
  // exactly the cap is accepted.
  constexpr size_t kMaxBytes = 64u << 20;
  std::string text;
  // Standard input is used as is and is never closed below.
  std::FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("Cannot open the expression file (" + std::string(std::strerror(errno)) + "): " + path);
  char buf[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    text.append(buf, n);
    if (text.size() > kMaxBytes) {
      if (f != stdin) std::fclose(f);
      throw std::runtime_error("The expression is longer than 64 MB: " + (path == "-" ? "standard input" : path));
    }
  }
  const bool failed = std::ferror(f) != 0;
  if (f != stdin) std::fclose(f);
  if (failed) throw std::runtime_error("Cannot read the expression: " + (path == "-" ? "standard input" : path));
  // Line ends and tabs become blanks and trailing blanks are trimmed; leading blanks are kept.
  for (char& ch : text)
    if (ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Expressions may begin with "-" ("-P1*2"), so only the command's own
// options are taken as options; everything else is positional.
EvalOptions ParseEvalArgs(const Args& args) {
  EvalOptions o;
  bool indexGiven = false;
  std::string indexText;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--series") {
      o.series = true;
    } else if (a == "--seek") {
      o.seek = true;
    } else if (a == "--file" || a.rfind("--file=", 0) == 0) {
      if (a == "--file") {
        if (i + 1 >= args.size()) throw UsageError("option --file needs a value");
        o.exprFile = args[++i];
      } else {
        o.exprFile = a.substr(7);
      }
    } else if (a == "--index" || a.rfind("--index=", 0) == 0) {
      if (a == "--index") {
        if (i + 1 >= args.size()) throw UsageError("option --index needs a value");
        indexText = args[++i];
      } else {
        // substr(8) skips the 8 characters of "--index=".
        indexText = a.substr(8);
      }
      indexGiven = true;
    } else {
      o.positional.push_back(a);
    }
  }
  // The index text is parsed through a throwaway CliArgs, so it gets the same integer parsing and
  // errors as other options; when --index is repeated, the last one wins.
  if (indexGiven) o.index = CliArgs({"--index", indexText}, {}, {"--index"}).Integer("--index", 0);
  return o;
}

}  // namespace

int RunEval(const Args& args) {
  const EvalOptions o = ParseEvalArgs(args);
  // With --file only FILE is positional; otherwise FILE and EXPR both are.
  const size_t wanted = o.exprFile.empty() ? 2 : 1;
  if (o.positional.size() != wanted) throw UsageError("eval needs FILE and EXPR (or --file PATH)");
  const CliFile c = LoadStreamed(o.positional[0]);
  const LoadedFile& f = c.file;
  // A file with no records rejects every index, and the message then reads "0..-1".
  if (o.index < 0 || o.index >= f.Records())
    throw UsageError("--index must lie in 0.." + std::to_string(f.Records() - 1));
  const Catalogue cat = CatalogueOf(c);
  const ListMaps maps = SingleFileList(cat);
  TLoadedParameters params(f, cat.ParName, cat.SortOrder, maps.ListCount);
  TExpressionEvaluator ev(&params);
  ev.EvalTimeIndex = static_cast<int32_t>(o.index);
  // "-" alone is no expression: it names standard input.
  const std::string text = !o.exprFile.empty()        ? ReadExpression(o.exprFile)
                           : o.positional[1] == "-" ? ReadExpression("-")
                                                    : o.positional[1];
  // The range check above makes this cast and the later v[k] use valid.
  const auto k = static_cast<size_t>(o.index);
  try {
    if (o.series) {
      const ReArray v = ev.EvaluateSeries(text);
      for (size_t i = 0; i < v.size(); ++i) std::cout << FormatGeneral(f.Time[i]) << " " << FormatGeneral(v[i]) << "\n";
      return 0;
    }
    // The flag is cleared first so that only this evaluation can set it.
    ev.ExprSeriesFlag = false;
    const std::string r = ev.EvaluateExpression(text);
    if (!ev.ExprSeriesFlag) {
      std::cout << r << "\n";
      return 0;
    }
    // A bracketed name: the value over time, answered at the marker's point.
    const ReArray v = ev.EvaluateSeries(text);
    std::cout << FormatGeneral(v[k]) << "  tau = " << FormatGeneral(f.Time[k]) << "\n";
    return 0;
  } catch (const EExpressionError& e) {
    std::cerr << ExceptionLine(e) << "\n";
    // Status 2, the same as any other error, but printed through ExceptionLine and not main's
    // handlers.
    return 2;
  }
}

}  // namespace trendix::cli
