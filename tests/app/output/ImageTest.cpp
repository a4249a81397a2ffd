/*
 * Tests the plot export commands through a scripted test window. Each data row pairs a save-dialog
 * filter with a typed name, and the test checks which file appears and what it holds: an SVG the
 * renderer accepts, a file starting with the PDF header, or a bitmap the size of the chart with
 * red curve pixels. A second test saves every plot after a confirmation, restores the earlier
 * view, and inspects the clipboard copy.
 */
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QSvgRenderer>
#include <QtTest>

#include <filesystem>

#include "AppFixture.h"

using namespace trendix;
using test::TempDir;

namespace {

// Counts strongly red pixels, those with red above 200 and green and blue below 60; (255, 0, 0)
// counts, but (200, 0, 0) does not, because the test is strict.
int RedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++n;
    }
  return n;
}

}  // namespace

class ImageTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the filter index, the name typed and the file expected. The "a.bmp" row with
  // filter 2 expects "a.bmp.png", so the filter's extension is appended even when the typed name
  // already has another one.
  void savePlotInEveryFormat_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("png") << 2 << "plot" << "plot.png";
    QTest::newRow("png after a typed .bmp") << 2 << "a.bmp" << "a.bmp.png";
    QTest::newRow("bmp") << 1 << "plot" << "plot.bmp";
    QTest::newRow("svg") << 3 << "plot" << "plot.svg";
    QTest::newRow("pdf") << 4 << "plot" << "plot.pdf";
    QTest::newRow("*.* is a bitmap") << 5 << "plot" << "plot.bmp";
  }
  void savePlotInEveryFormat() {
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    TempDir dir;
    TestWindow w;
    QVERIFY(ShowTwoCurves(w, dir));  // slot 2 is red
    QVERIFY(w.Action("Saveplot1")->isEnabled());
    // The answer has to be queued before the trigger because the save prompt takes it while the
    // action runs.
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path(typed.toStdString())), filter});
    w.Action("Saveplot1")->trigger();
    QCOMPARE(w.prompts->saveTitles, QStringList{"Save plot as..."});
    const QString out = QString::fromStdString(dir.Path(written.toStdString()));
    QVERIFY2(QFileInfo::exists(out), qPrintable(out));
    const QSize size = w.Plot()->size();
    if (written.endsWith(".svg")) {
      QVERIFY(QSvgRenderer(out).isValid());
    } else if (written.endsWith(".pdf")) {
      QFile f(out);
      QVERIFY(f.open(QIODevice::ReadOnly));
      QVERIFY(f.readAll().startsWith("%PDF"));
    } else {
      // The format is passed explicitly, so the check does not depend on the reader guessing the
      // type from the file name.
      const QImage image(out, written.endsWith(".png") ? "PNG" : "BMP");
      QCOMPARE(image.size(), size);  // the chart at its current size
      QVERIFY(RedPixels(image) > 50);
    }
    QCOMPARE(int(dir.Files().size()), 2);  // the run and the picture, nothing left beside them
  }

  void saveAllPlotsAndClipboard() {
    TempDir dir;
    // Three signals, with values r*(k+1) over 20 records; only B is ticked before saving all.
    const std::string path = MakeSignals(dir, "run.res", {"A", "B", "C"}, [](int64_t r, int k) { return r * (k + 1.0); }, 20);
    TestWindow w;
    QVERIFY(w.Open(path));
    w.Tick("B");
    QVERIFY(w.Action("PlotAll1")->isEnabled());
    w.prompts->confirms.push_back(true);
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("x")), 2});
    w.Action("PlotAll1")->trigger();
    // The question counts all three signals, not just the one ticked.
    QCOMPARE(w.prompts->questions, QStringList{"Do you really want to save all 3 plots?"});
    // Files are named after their signals and put in the folder of the answered path "x", with the
    // .png of filter 2.
    for (const char* f : {"A.png", "B.png", "C.png"}) QVERIFY2(std::filesystem::exists(dir.Path(f)), f);
    // The view it had comes back.
    QCOMPARE(w.Model().curves.CurveCount, 1);
    QVERIFY(w.Checked(w.RowOf("B")));
    // The clipboard gets the chart at 640 x 480, as a picture and as SVG.
    w.Action("ToClipboard1")->trigger();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data && data->hasImage());
    QCOMPARE(qvariant_cast<QImage>(data->imageData()).size(), QSize(640, 480));
    QVERIFY(data->hasFormat("image/svg+xml"));
  }
};

QTEST_MAIN(ImageTest)
#include "ImageTest.moc"
