#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include <filesystem>

#include "AppFixture.h"
#include "app/main/FollowCommands.h"

using namespace trendix;
using test::TempDir;

namespace {

double Value(int64_t r, int k) { return 1.0 + k + 0.5 * static_cast<double>(r); }

// The simulation appends records [from, from + n) at a step of 0.5 s.
void Append(const std::string& path, int64_t from, int64_t n) {
  SelvarContent more;
  for (const char* k : {"A", "B"}) more.keys.push_back({k, 1, 1, 1, 1});
  more.title = "Signals run.res";
  more.records = n;
  more.fill = [&](int64_t r, double* rec) {
    rec[0] = 0.5 * static_cast<double>(r + from);
    for (int k = 0; k < 2; ++k) rec[k + 1] = Value(r + from, k);
  };
  WriteOptions o;
  o.append = true;
  WriteSelvar(path, more, o);
}

}  // namespace

class FollowTest : public QObject {
  Q_OBJECT

 private slots:
  void followsAGrowingRunAndKeepsTheView() {
    TempDir dir;
    const std::string path = MakeSignals(dir, "run.res", {"A", "B"}, Value, 10);
    TestWindow w;
    QVERIFY(w.Open(path));
    w.Tick("B");
    const uint32_t color = w.Chart()->SeriesColorOf(1);
    w.Action("Follow")->setChecked(true);
    QVERIFY(w.Find<QTimer>("FollowTimer")->isActive());

    // Nothing new: no load.
    w.Follow().Check();
    QVERIFY(!w.Ctx().Busy());

    // The view reached the end of the run: it follows to the new end.
    Append(path, 10, 10);
    w.Follow().Check();
    QVERIFY(w.Wait());
    QCOMPARE(w.Model().Session()->File1.Time.size(), size_t(20));
    QCOMPARE(w.Chart()->SeriesValues(1).size(), size_t(20));
    QCOMPARE(w.Chart()->SeriesColorOf(1), color);
    QVERIFY(w.Checked(w.RowOf("B")));
    QCOMPARE(w.Plot()->xAxis->range().upper, 9.5);
    QVERIFY(w.Find<QLabel>("FollowStatus")->text().startsWith("Follow: 9.5 s"));

    // Zoomed elsewhere: the view stays where the user put it.
    w.Model().axes.timeMin = 1;
    w.Model().axes.timeMax = 3;
    Append(path, 20, 10);
    w.Follow().Check();
    QVERIFY(w.Wait());
    QCOMPARE(w.Model().Session()->File1.Time.size(), size_t(30));
    QCOMPARE(w.Plot()->xAxis->range().lower, 1.0);
    QCOMPARE(w.Plot()->xAxis->range().upper, 3.0);

    // Replaced by another run of the same name: loaded anew, with a log line.
    const std::string other = MakeSignals(dir, "other.res", {"A", "B"}, Value, 5);
    std::filesystem::rename(other, path);
    w.Follow().Check();
    QVERIFY(w.Wait());
    QCOMPARE(w.Model().Session()->File1.Time.size(), size_t(5));
    QVERIFY(w.Log().contains(">> The file shrank or was replaced: loaded anew."));

    // Off: no more refreshes, the status goes away.
    w.Action("Follow")->setChecked(false);
    Append(path, 5, 5);
    w.Follow().Check();
    QVERIFY(!w.Ctx().Busy());
    QVERIFY(w.Find<QLabel>("FollowStatus")->isHidden());
  }
};

QTEST_MAIN(FollowTest)
#include "FollowTest.moc"
