#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "AppFixture.h"

using namespace trendix;
using test::TempDir;

class ScaleTest : public QObject {
  Q_OBJECT

  static std::function<void(QDialog&)> Fill(const QString& a, const QString& b) {
    return [a, b](QDialog& d) {
      d.findChild<QLineEdit*>("Edit1")->setText(a);
      d.findChild<QLineEdit*>("Edit2")->setText(b);
      d.findChild<QPushButton*>("Button1")->click();
    };
  }

 private slots:
  void rescaleMirrorsAndRefuses() {
    TempDir dir;
    const std::string path = MakeSignals(dir, "run.res", {"A", "B"}, [](int64_t r, int k) { return 1.0 + r + k; }, 5);
    TestWindow w;
    QVERIFY(w.Open(path));
    w.Tick("A");
    w.Model().curves.MouseRow = w.RowOf("A");
    // A = 0 is refused and nothing changes.
    w.prompts->dialogScripts.push_back([](QDialog& d) {
      d.findChild<QLineEdit*>("Edit1")->setText("0");
      d.findChild<QPushButton*>("Button1")->click();
      QCOMPARE(d.result(), int(QDialog::Rejected));
    });
    w.Action("ScalePar")->trigger();
    QCOMPARE(w.prompts->informs, QStringList{"Put value A<>0.0"});
    QCOMPARE(w.Chart()->SeriesValues(1), (std::vector<double>{1, 2, 3, 4, 5}));
    // A = -1, B = 10 mirrors the curve; the stored range keeps min <= max.
    w.prompts->dialogScripts.push_back(Fill("-1", "10"));
    w.Action("ScalePar")->trigger();
    QCOMPARE(w.Chart()->SeriesValues(1), (std::vector<double>{9, 8, 7, 6, 5}));
    const SessionData& s = *w.Model().Session();
    const size_t col = static_cast<size_t>(w.Model().ColumnOfRow(w.RowOf("A")));
    // Raw: minimum 1, padded maximum 1.05 * 5 - 0.05 * 1 = 5.2; mirrored they swap ends.
    QCOMPARE(s.File1.ParMin[col], 10 - 5.2);
    QCOMPARE(s.File1.ParMax[col], 9.0);
    QVERIFY(w.Plot()->yAxis->range().lower <= 4.8 && w.Plot()->yAxis->range().upper >= 9);
    // The dialog opens with the pair; OK without a change keeps it.
    w.prompts->dialogScripts.push_back([](QDialog& d) {
      QCOMPARE(d.findChild<QLineEdit*>("Edit1")->text(), QString("-1"));
      QCOMPARE(d.findChild<QLineEdit*>("Edit2")->text(), QString("10"));
      d.findChild<QPushButton*>("Button1")->click();
    });
    w.Action("ScalePar")->trigger();
    QCOMPARE(w.Chart()->SeriesValues(1), (std::vector<double>{9, 8, 7, 6, 5}));
    // Unticking and ticking again draws it raw, with its raw range.
    w.Tick("A", false);
    w.Tick("A");
    QCOMPARE(w.Chart()->SeriesValues(1), (std::vector<double>{1, 2, 3, 4, 5}));
    QCOMPARE(s.File1.ParMin[col], 1.0);
  }
};

QTEST_MAIN(ScaleTest)
#include "ScaleTest.moc"
