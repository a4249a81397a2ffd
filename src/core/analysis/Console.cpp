/*
 * Evaluates a console command against a parameter source. It answers with a log line and, for
 * series expressions, the values to plot. CommandText joins the lines from StartLine on. Enter
 * first evaluates the text as a scalar expression, then evaluates the whole series only when the
 * evaluator flagged it as a series and a source exists.
 */
#include "core/analysis/Console.h"

#include "core/analysis/ExprErrors.h"
#include "core/util/NumberFormat.h"

namespace trendix {

std::string Console::CommandText(std::span<const std::string> lines) const {
  std::string text;
  // A negative StartLine starts at the first line, and a StartLine past the end yields empty text.
  for (size_t i = static_cast<size_t>(std::max<int32_t>(StartLine, 0)); i < lines.size(); ++i) text += lines[i];
  return text;
}

ConsoleAnswer Console::Enter(const std::string& text, TParameterSource* source, std::span<const double> time,
                             size_t mark, const ProgressFn& progress) {
  ConsoleAnswer a;
  // The evaluator is kept between calls, so its source, progress and series flag are set anew
  // before each evaluation.
  ev_.SetSource(source);
  ev_.SeriesProgress = progress;
  ev_.ExprSeriesFlag = false;
  // Every failure gives a ">>>> " line with no plot and no values.
  auto failed = [&](const std::string& what) {
    a.line = ">>>> " + what;
    a.plot = false;
    a.values.clear();
    return a;
  };
  std::string r;
  try {
    r = ev_.EvaluateExpression(text);
    if (!ev_.ExprSeriesFlag || !source) return failed(r);
    a.values = ev_.EvaluateSeries(text);
  } catch (const SeriesStopped&) {
    // A stopped series discards everything and only marks the answer cancelled.
    a = {};
    a.cancelled = true;
    return a;
  } catch (const EExpressionError& e) {
    return failed(ExceptionLine(e));
  } catch (const std::exception& e) {
    // A column that cannot be read from the file.
    return failed(std::string("Exception EReadError: ") + e.what());
  }
  // An empty series or time axis falls back to the scalar text.
  if (a.values.empty() || time.empty()) return failed(r);
  // The shown point is clamped to both arrays: mark 50 with 10 values and 20 times shows index 9.
  const size_t k = std::min({mark, a.values.size() - 1, time.size() - 1});
  a.line = ">>>> " + FormatGeneral(a.values[k]) + "  tau = " + FormatGeneral(time[k]);
  a.plot = true;
  return a;
}

}  // namespace trendix
