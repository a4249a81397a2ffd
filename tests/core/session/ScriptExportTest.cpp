/*
 * Builds small result files with known values, loads them through the view model in either read
 * mode, and checks what the export planners produce. GrapherPlanOf picks one data file per ticked
 * curve, and WriteGrapherPlan then writes those files and the script that names them. The Python
 * helpers build a plot spec and a table request from the same model. Each test ticks rows and sets
 * scales or legend titles first, because the plans are built from what is drawn when they are
 * called.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "ViewLoad.h"
#include "core/session/ScriptExport.h"

namespace trendix {
namespace {

using test::ReadBytes;
using test::TempDir;

// Keys A.B and A_B (one file stem for both) and Q; 3 records at 0, 0.5, 1.
std::string MakeRun(const TempDir& dir, const std::string& name, double factor) {
  SelvarContent c;
  c.keys = {{"A.B", 1, 1, 1, 1}, {"A_B", 1, 1, 1, 1}, {"Q", 1, 1, 1, 1}};
  c.title = name;
  c.records = 3;
  // Record layout: slot 0 is time (0, 0.5, 1 for r = 0..2), then A.B = factor·r, A_B = −1 and Q =
  // 10 + r, in key order.
  c.fill = [=](int64_t r, double* rec) {
    rec[0] = 0.5 * static_cast<double>(r);
    rec[1] = factor * static_cast<double>(r);
    rec[2] = -1.0;
    rec[3] = 10.0 + static_cast<double>(r);
  };
  WriteSelvar(dir.Path(name), c);
  return dir.Path(name);
}

bool Load(ViewModel& m, ReadModeOption mode, const std::string& a, const std::string& b = {}) {
  return test::LoadView(m, a, b, mode);
}

// One file, in either read mode: the script names each curve's file, two
// curves of one stem get two files, and the values carry the rescale.
TEST(ScriptExport, GrapherFilesOfOneRun) {
  for (ReadModeOption mode : {ReadModeOption::Seek, ReadModeOption::Total}) {
    TempDir dir;
    ViewModel m;
    ASSERT_TRUE(Load(m, mode, MakeRun(dir, "a.res", 1.0)));
    const SessionData& s = *m.Session();
    const int ab = m.ColumnOfRow(m.RowOfName("A.B")), a_b = m.ColumnOfRow(m.RowOfName("A_B"));
    // Both keys must map to one stem, otherwise the "_2" suffix checked below would not be
    // exercised.
    ASSERT_EQ(s.Cat1.ParStem[static_cast<size_t>(ab)], s.Cat1.ParStem[static_cast<size_t>(a_b)]);
    const std::string stem(s.Cat1.ParStem[static_cast<size_t>(ab)]);
    m.TickRow(m.RowOfName("A.B"), true);
    m.TickRow(m.RowOfName("A_B"), true);
    // With amp 2 and base 1, the A.B values 0, 1, 2 become 1, 3, 5, which is what the first data
    // file must hold.
    m.SetScale(m.RowOfName("A.B"), 2.0, 1.0);
    const SaveTarget target = SplitSaveTarget(dir.Path("qzx_grf"), SaveMode::X, 1);
    const GrapherPlan plan = GrapherPlanOf(m, target);
    ASSERT_EQ(plan.script.curves.size(), 2u);
    EXPECT_EQ(plan.script.curves[0].dataPath, dir.Path(stem + ".dat"));
    EXPECT_EQ(plan.script.curves[1].dataPath, dir.Path(stem + "_2.dat"));
    // Exactly one curve got a suffixed name: the second of the two that share the stem.
    EXPECT_EQ(plan.renamed.size(), 1u);
    ASSERT_TRUE(WriteGrapherPlan(m, plan, target.Path()));
    EXPECT_EQ(ReadBytes(dir.Path(stem + ".dat")),
              "    Tau       A.B\r\n    0.00000   1.000000000E+00\r\n    0.50000   3.000000000E+00\r\n"
              "    1.00000   5.000000000E+00\r\n");
    EXPECT_EQ(ReadBytes(dir.Path(stem + "_2.dat")).substr(0, 50), "    Tau       A_B\r\n    0.00000  -1.000000000E+00\r\n");
    const std::string script = ReadBytes(dir.Path("qzx_grf.xxx"));
    // The script lands next to the target with the .xxx extension. It lists the loaded file and
    // the value-axis title, then each curve's name with its quoted data path, in tick order.
    EXPECT_EQ(script, "QZX\r\nBEGIN\r\n" + dir.Path("a.res") + "\r\nLINE\r\n\xC2\xF0\xE5\xEC\xFF, \xF1\r\n" +
                          m.axes.valueTitle + "\r\nA.B\r\n\"" + dir.Path(stem + ".dat") + "\"\r\nA_B\r\n\"" +
                          dir.Path(stem + "_2.dat") + "\"\r\nEND\r\nEOF\r\n");
  }
}

TEST(ScriptExport, GrapherPairUsesLegendTextsAndStemSuffixes) {
  TempDir dir;
  ViewModel m;
  // The second run has factor 2, but Q does not depend on the factor, so both Q files start at 10.
  ASSERT_TRUE(Load(m, ReadModeOption::Total, MakeRun(dir, "a.res", 1.0), MakeRun(dir, "b.res", 2.0)));
  m.TickRow(m.RowOfName("Q"), true);
  m.legend.titles.resize(3);
  m.legend.titles[2] = "second run";
  const SaveTarget target = SplitSaveTarget(dir.Path("pair"), SaveMode::X, 1);
  const GrapherPlan plan = GrapherPlanOf(m, target);
  ASSERT_EQ(plan.script.curves.size(), 2u);
  // Without a legend title the first curve is named by its file name; titles[2] overrides the
  // second.
  EXPECT_EQ(plan.script.curves[0].legend, "a.res");
  EXPECT_EQ(plan.script.curves[1].legend, "second run");
  // In a pair, each file's curve of the same key gets its own data file, suffixed by its file
  // number.
  EXPECT_EQ(plan.script.curves[0].dataPath, dir.Path("Q_1.dat"));
  EXPECT_EQ(plan.script.curves[1].dataPath, dir.Path("Q_2.dat"));
  ASSERT_TRUE(WriteGrapherPlan(m, plan, target.Path()));
  // The Python table of the pair: both names quoted, never a criteria line.
  const PairTableData py = PythonPairTable(m);
  EXPECT_TRUE(py.spec.grapher);
  EXPECT_FALSE(py.spec.criteriaReady);
  // One value per record of the second run, which has three records.
  EXPECT_EQ(py.curve2.size(), 3u);
  EXPECT_EQ(ReadBytes(dir.Path("Q_2.dat")).substr(0, 48), "    Tau       Q\r\n    0.00000   1.000000000E+01\r\n");
}

TEST(ScriptExport, PythonTableAndLimits) {
  TempDir dir;
  ViewModel m;
  ASSERT_TRUE(Load(m, ReadModeOption::Total, MakeRun(dir, "a.res", 1.0)));
  PythonPlotSpec none = PythonPlotSpecOf(m, "/tmp/x/plot.pyw");
  EXPECT_FALSE(none.yLimits);  // no curve: not the open limits
  m.TickRow(m.RowOfName("Q"), true);
  const PythonPlotSpec spec = PythonPlotSpecOf(m, "/tmp/x/plot.pyw");
  // Once Q is drawn the spec carries limits, and the minimum is taken from the value axis.
  EXPECT_TRUE(spec.yLimits);
  EXPECT_EQ(spec.ymin, m.axes.valueMin);
  EXPECT_EQ(spec.xTitle, "Время, с");
  const FileTableRequest req = PythonTableRequest(m, false);
  // A single file with no clipping and no time shift requested, so only the ticked key is named.
  EXPECT_TRUE(req.spec.quoteTau);
  EXPECT_FALSE(req.spec.grapher || req.clip || req.spec.tauShiftOn);
  EXPECT_EQ(req.spec.names, (std::vector<std::string>{"Q"}));
}

}  // namespace
}  // namespace trendix
