#include <iostream>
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
  long long index = 0;
  bool series = false;
  bool seek = false;  // accepted; the columns are read on demand anyway
};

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
    } else if (a == "--index" || a.rfind("--index=", 0) == 0) {
      if (a == "--index") {
        if (i + 1 >= args.size()) throw UsageError("option --index needs a value");
        indexText = args[++i];
      } else {
        indexText = a.substr(8);
      }
      indexGiven = true;
    } else {
      o.positional.push_back(a);
    }
  }
  if (indexGiven) o.index = CliArgs({"--index", indexText}, {}, {"--index"}).Integer("--index", 0);
  return o;
}

}  // namespace

int RunEval(const Args& args) {
  const EvalOptions o = ParseEvalArgs(args);
  if (o.positional.size() != 2) throw UsageError("eval needs FILE and EXPR");
  const CliFile c = LoadStreamed(o.positional[0]);
  const LoadedFile& f = c.file;
  if (o.index < 0 || o.index >= f.Records())
    throw UsageError("--index must lie in 0.." + std::to_string(f.Records() - 1));
  const Catalogue cat = CatalogueOf(c);
  const ListMaps maps = SingleFileList(cat);
  TLoadedParameters params(f, cat.ParName, cat.SortOrder, maps.ListCount);
  TExpressionEvaluator ev(&params);
  ev.EvalTimeIndex = static_cast<int32_t>(o.index);
  const std::string& text = o.positional[1];
  const auto k = static_cast<size_t>(o.index);
  try {
    if (o.series) {
      const ReArray v = ev.EvaluateSeries(text);
      for (size_t i = 0; i < v.size(); ++i) std::cout << FormatGeneral(f.Time[i]) << " " << FormatGeneral(v[i]) << "\n";
      return 0;
    }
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
    return 2;
  }
}

}  // namespace trendix::cli
