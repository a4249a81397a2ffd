#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <filesystem>

#include "AppFixture.h"
#include "app/plot/DetachedWindows.h"
#include "app/plot/TPlotForm.h"
#include "core/util/NumberFormat.h"

using namespace trendix;
using test::TempDir;

// "F(Par)" from the list's popup: the chooser "ParList", then a window
// "Plot" + n of the right-clicked parameter against time or another one.
class CrossPlotTest : public QObject {
  Q_OBJECT

  // Y = r * r, X = 10 - r (falling with time), 11 records at 0.5 s.
  static std::string MakeRun(const TempDir& dir) {
    return MakeSignals(dir, "run.res", {"Y", "X"}, [](int64_t r, int k) { return k == 0 ? double(r * r) : 10.0 - r; },
                       11);
  }
  // A right click on the row, then "F(Par)" with the chooser answered by `script`.
  static void FPar(TestWindow& w, const QString& row, std::function<void(QDialog&)> script) {
    emit w.Find<ParameterPanel>("ParameterPanel")->rowPressed(w.RowOf(row), Qt::RightButton, QPoint(10, 10));
    QMenu* popup = w.Find<QMenu>("PopupMenu1");
    QAction* f = w.Action("FunctionPar");
    QVERIFY(f->isVisible() && f->isEnabled() && popup->actions().contains(f));
    popup->close();
    w.prompts->dialogScripts.push_back(std::move(script));
    f->trigger();
  }
  // Chooses `name` in the chooser, by a click on its row and OK.
  static std::function<void(QDialog&)> Choose(const QString& name) {
    return [name](QDialog& d) {
      QCOMPARE(d.windowTitle(), QString("ParList"));
      auto* list = d.findChild<QListView*>("ListBox1");
      const QModelIndexList rows = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name, 1,
                                                        Qt::MatchExactly);
      QVERIFY(!rows.isEmpty());
      list->setCurrentIndex(rows.front());
      d.findChild<QPushButton*>("Button1")->click();
    };
  }
  static TPlotForm* Window(TestWindow& w, const char* name) { return w->findChild<TPlotForm*>(name); }
  static QStringList WindowItems(TestWindow& w) {
    QStringList t;
    for (QAction* a : w.Find<QMenu>("WindowMenu")->actions()) t << (a->isSeparator() ? "-" : a->text());
    return t;
  }

 private slots:
  void againstAnotherParameterAndAgainstTime() {
    TempDir dir;
    const std::string path = MakeRun(dir);
    TestWindow w;
    QVERIFY(w.Open(path));
    FPar(w, "Y", [](QDialog& d) {
      // "Tau", then the names in list order, "Tau" selected.
      auto* list = d.findChild<QListView*>("ListBox1");
      QStringList names;
      for (int r = 0; r < list->model()->rowCount(); ++r) names << list->model()->index(r, 0).data().toString();
      QCOMPARE(names, (QStringList{"Tau", "X", "Y"}));
      QCOMPARE(list->currentIndex().row(), 0);
      Choose("X")(d);
    });
    TPlotForm* plot = Window(w, "Plot1");
    QVERIFY(plot);
    QCOMPARE(plot->windowTitle(), QString("Plot1"));
    QCOMPARE(WindowItems(w), (QStringList{"Trendix", "Plot1", "-", "Close all"}));
    QCustomPlot* chart = plot->Chart()->Plot();
    QCOMPARE(chart->xAxis->label(), QString("X"));
    QCOMPARE(chart->yAxis->label(), QString("Y"));
    // One point per time index, drawn by ascending X: X = 0 came last (t = 5 s).
    QCOMPARE(plot->Chart()->SeriesValues(0), (std::vector<double>{100, 81, 64, 49, 36, 25, 16, 9, 4, 1, 0}));
    QCOMPARE(chart->graph(0)->data()->size(), 11);
    QCOMPARE(chart->xAxis->range().lower, -0.25);
    QCOMPARE(chart->yAxis->range().upper, 102.5);
    // A click on a point tells the time both values were taken at.
    plot->ShowPointHint(0, QPoint(100, 100));
    QCOMPARE(plot->findChild<QLabel*>("PointHint")->text(), QString::fromStdString(FormatValueRound(5.0)));
    plot->ShowPointHint(10, QPoint(100, 100));
    QCOMPARE(plot->findChild<QLabel*>("PointHint")->text(), QString::fromStdString(FormatValueRound(0.0)));
    QCOMPARE(plot->Model().SaveName(), std::string("Y_vs_X"));

    // Enter in the chooser takes the selected row: "Tau", the time history.
    FPar(w, "X", [](QDialog& d) {
      d.show();
      QTest::keyClick(d.findChild<QListView*>("ListBox1"), Qt::Key_Return);
    });
    TPlotForm* tau = Window(w, "Plot2");
    QVERIFY(tau);
    QCOMPARE(tau->Chart()->Plot()->xAxis->label(), QString("Время, с"));
    QCOMPARE(tau->Chart()->SeriesValues(0), (std::vector<double>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    QCOMPARE(tau->Model().varn2, std::string("Tau"));
    // A double click on a row chooses it: X against itself is the diagonal.
    FPar(w, "X", [](QDialog& d) {
      d.show();
      auto* list = d.findChild<QListView*>("ListBox1");
      const QRect r = list->visualRect(list->model()->index(1, 0));
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());  // the press a double click follows
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    });
    TPlotForm* diag = Window(w, "Plot3");
    QVERIFY(diag);
    QCOMPARE(diag->Model().x0, diag->Model().y0);

    // The windows keep their copies when the main window loads again.
    QVERIFY(w.Open(path));
    QCOMPARE(plot->Chart()->SeriesValues(0).size(), size_t(11));
    QCOMPARE(WindowItems(w), (QStringList{"Trendix", "Plot1", "Plot2", "Plot3", "-", "Close all"}));
  }

  void cancelledChooserOpensNothing() {
    TempDir dir;
    TestWindow w;
    QVERIFY(w.Open(MakeRun(dir)));
    // Escape, and the title bar's close button (after a row was chosen), both cancel.
    const std::function<void(QDialog&)> cancels[] = {
        [](QDialog& d) {
          d.show();
          QTest::keyClick(d.findChild<QListView*>("ListBox1"), Qt::Key_Escape);
        },
        [](QDialog& d) {
          d.show();
          auto* list = d.findChild<QListView*>("ListBox1");
          list->setCurrentIndex(list->model()->index(2, 0));
          d.close();
        }};
    for (const auto& cancel : cancels) {
      FPar(w, "Y", cancel);
      QVERIFY(!w->findChild<TPlotForm*>());
    }
    QCOMPARE(w.Ctx().Windows()->Count(DetachedKind::Plot), 0);
    FPar(w, "Y", Choose("Tau"));
    QVERIFY(Window(w, "Plot1"));
  }

  void rescaledParameterIsPlottedRawInSeekMode() {
    TempDir dir;
    TestWindow w;
    w.Model().options.readMode.mode = ReadModeOption::Seek;
    QVERIFY(w.Open(MakeRun(dir)));
    QVERIFY(w.Model().Session()->SeekMode);
    w.Tick("Y");
    QVERIFY(w.Model().SetScale(w.RowOf("Y"), -2, 1000).view);
    FPar(w, "Y", Choose("Tau"));
    TPlotForm* plot = Window(w, "Plot1");
    QVERIFY(plot);
    // Stored values, and a range in the same units.
    QCOMPARE(plot->Chart()->SeriesValues(0), (std::vector<double>{0, 1, 4, 9, 16, 25, 36, 49, 64, 81, 100}));
    QCOMPARE(plot->Chart()->Plot()->yAxis->range().lower, -2.5);
    QCOMPARE(plot->Chart()->Plot()->yAxis->range().upper, 102.5);
  }

  void fileChangedInSeekModeIsAMessage() {
    TempDir dir;
    TestWindow w;
    w.Model().options.readMode.mode = ReadModeOption::Seek;
    const std::string path = MakeRun(dir);
    QVERIFY(w.Open(path));
    const std::string bytes = test::ReadBytes(path);
    std::filesystem::remove(path);
    test::WriteBytes(path, bytes.substr(0, bytes.size() / 2));
    FPar(w, "Y", Choose("X"));
    QCOMPARE(w.messages.size(), 1);
    QVERIFY2(w.messages.front().contains(QString::fromStdString(path)), qPrintable(w.messages.front()));
    QVERIFY(!w->findChild<TPlotForm*>());
  }
};

QTEST_MAIN(CrossPlotTest)
#include "CrossPlotTest.moc"
