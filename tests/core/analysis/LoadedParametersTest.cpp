#include <gtest/gtest.h>

#include <string>

#include "Fixtures.h"
#include "core/analysis/ExpressionEvaluator.h"
#include "core/analysis/LoadedParameters.h"
#include "core/results/Catalogue.h"
#include "core/results/LoadLog.h"
#include "core/results/ResultLoader.h"

namespace trendix {
namespace {

using test::Load;

// In seek mode the named columns are read from the file once per
// evaluator's source, and the series equals the one from memory.
TEST(LoadedParameters, SeekModeReadsNamedColumnsOnceAndAgreesWithMemory) {
  test::TempDir dir;
  const std::string path = test::MakeFile(dir, "m", SelvarLayout::Unformatted, 4, 7);
  const LoadedFile mem = Load(path, false);
  const LoadedFile seek = Load(path, true);
  ASSERT_TRUE(mem.InMemory());
  ASSERT_FALSE(seek.InMemory());
  const Catalogue cat = BuildCatalogue(false, mem);
  TLoadedParameters memParams(mem, cat.ParName, cat.SortOrder, cat.ParCount);
  TLoadedParameters seekParams(seek, cat.ParName, cat.SortOrder, cat.ParCount);

  const std::string text = "VOID.CH(1,2) * 2 + P.CH6(3) - VOID.CH(1,2) ";
  TExpressionEvaluator a(&memParams), b(&seekParams);
  const ReArray fromMemory = a.EvaluateSeries(text);
  const ReArray fromFile = b.EvaluateSeries(text);
  EXPECT_TRUE(a.ExprSeriesFlag);
  EXPECT_EQ(fromMemory, fromFile);
  EXPECT_EQ(seekParams.CachedColumns(), 2u);
  ASSERT_EQ(fromMemory.size(), 7u);
  // The value at record 6 from the fixture's cell values.
  int32_t pos = 0;
  FindParameter("VOID.CH(1,2)", pos, memParams);
  ASSERT_GE(pos, 0);
  const int vc = memParams.SortOrder(pos);
  pos = 0;
  FindParameter("P.CH6(3)", pos, memParams);
  ASSERT_GE(pos, 0);
  const int pc = memParams.SortOrder(pos);
  EXPECT_TRUE(test::Near(test::CellValue(6, vc) + test::CellValue(6, pc), fromMemory[6]));

  // A single evaluation at a time index reads the same value either way.
  b.EvalTimeIndex = a.EvalTimeIndex = 3;
  EXPECT_EQ(a.EvaluateExpression("temp + flow"), b.EvaluateExpression("temp + flow"));
}

}  // namespace
}  // namespace trendix
