#pragma once
#include <string>
#include <vector>

#include "core/analysis/PairGrading.h"

namespace trendix {

// Reports of graded run pairs: the JSON a campaign writes (and report
// merge reads back), JUnit XML for CI test viewers, and one self-contained
// HTML page with inline SVG plots. Each is a pure function of the pairs,
// so shards merged from their JSON give the same bytes as one run.

std::string ReportJson(const std::vector<ReportPair>& pairs);
// Reads what ReportJson wrote; throws std::runtime_error naming `source`
// when the text is no such report.
std::vector<ReportPair> ReadReportJson(const std::string& text, const std::string& source);

std::string ReportJUnit(const std::vector<ReportPair>& pairs);
std::string ReportHtml(const std::vector<ReportPair>& pairs);

// An SVG plot of a failing parameter: both runs above, b - a below.
std::string SvgPlot(const ReportParameter& p, int width = 760, int height = 380);

// The pair's label "reference vs run".
std::string PairLabel(const ReportPair& p);
// One line on why a parameter failed, e.g. "peak difference 6.25 % > 5 %".
std::string FailureSummary(const ReportParameter& p, const CriteriaConfig& config);

// Writes through the checked writer.
void WriteReport(const std::string& path, const std::string& text);

// Joins shards: sorted by index; an index seen twice throws.
std::vector<ReportPair> MergeShards(std::vector<std::vector<ReportPair>> shards);

}  // namespace trendix
