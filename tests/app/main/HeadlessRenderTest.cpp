/*
 * Tests the command-line renderer, which turns result files or a project into a PNG, SVG or PDF
 * picture without opening a window. initTestCase writes two signal files once, the second being
 * the first scaled by 1.1. Each test runs HeadlessRender().Run with an argument list. It then
 * checks the exit code, 0 on success and 2 on every failure listed, and inspects the file written.
 * PNGs are checked by counting pixels of each colour, the SVG by parsing it and finding the run
 * name, and the PDF by counting its page objects. On failure the temp folder's file list must not
 * change.
 */
#include <QImage>
#include <QSvgRenderer>
#include <QtTest>

#include "AppFixture.h"
#include "app/main/HeadlessRender.h"

using namespace trendix;
using test::TempDir;

namespace {

// Pixels of a colour (within a small tolerance) in the picture.
int Count(const QImage& image, QColor want) {
  // A channel matches only when it differs by less than 40, so the tolerance is 39. Against black
  // (0,0,0), a pixel at (30,30,30) counts but (40,0,0) does not. Anti-aliased edges close to the
  // colour therefore count as well.
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
          std::abs(c.blue() - want.blue()) < 40)
        ++n;
    }
  return n;
}

// Each call builds a fresh renderer, so no settings carry over from one run to the next.
int Render(const QStringList& args) { return HeadlessRender().Run(args); }

}  // namespace

class HeadlessRenderTest : public QObject {
  Q_OBJECT
  TempDir dir_;
  // Paths of the two runs written in initTestCase. dir_ lives as long as the test object, so the
  // files stay for every test.
  QString a_, b_;

 private slots:
  void initTestCase() {
    // Key k gets sin(0.1 r) + k, so B runs one unit above A on the same wave.
    auto wave = [](int64_t r, int k) { return std::sin(0.1 * double(r)) + k; };
    a_ = QString::fromStdString(MakeSignals(dir_, "a.res", {"A", "B"}, wave, 200, 0.5));
    b_ = QString::fromStdString(
        MakeSignals(dir_, "b.res", {"A", "B"}, [&](int64_t r, int k) { return 1.1 * wave(r, k); }, 200, 0.5));
  }

  void drawsTheTickedCurvesAtTheAskedSize() {
    const QString out = QString::fromStdString(dir_.Path("one.png"));
    // With two parameters, the test expects slot 1 drawn in black and slot 2 in red, each covering
    // more than 300 of the 120000 pixels.
    QCOMPARE(Render({"--render", out, a_, "--param", "A", "--param", "B", "--size", "400x300"}), 0);
    const QImage image(out);
    QCOMPARE(image.size(), QSize(400, 300));
    QVERIFY(Count(image, Qt::black) > 300);  // slot 1
    QVERIFY(Count(image, Qt::red) > 300);    // slot 2
  }

  void comparePairAsSvgAndPdf() {
    const QString svg = QString::fromStdString(dir_.Path("pair.svg"));
    // Two runs and one parameter make a compare pair, limited to the time window from 10 to 60.
    QCOMPARE(Render({"--render", svg, a_, b_, "--param", "A", "--from", "10", "--to", "60"}), 0);
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QFile f(svg);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The legend text ends up in the SVG as plain text, so the second run's file name must appear
    // in it.
    QVERIFY(text.contains("b.res"));  // the legend names the runs
    const QString pdf = QString::fromStdString(dir_.Path("one.pdf"));
    QCOMPARE(Render({"--render", pdf, a_, "--param", "B"}), 0);
    QFile p(pdf);
    QVERIFY(p.open(QIODevice::ReadOnly));
    const QByteArray bytes = p.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // A page object is "/Type /Page" followed by a newline or a space. This excludes "/Type
    // /Pages", the page tree, so a one-page render gives exactly 1.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1);
  }

  void drawsAProject() {
    // A project beside its data (the stored folder is elsewhere); a stored
    // column that does not match is a failure.
    const QString out = QString::fromStdString(dir_.Path("proj.png"));
    // The stored folder does not exist, so the renderer must find a.res next to the project. The
    // project ticks B with a stored line colour, and the test expects red pixels from it.
    test::WriteBytes(dir_.Path("good.tdx"),
                     "[Regime]\r\nCompare=0\r\n[Path]\r\nFilePath1=/elsewhere/\r\nFileName1=a.res\r\n"
                     "[YAxis]\r\nMin=-2\r\nMax=3\r\n[Count]\r\nN=1\r\n[Par1]\r\nID=1\r\nName=B\r\nLineColor=255\r\n");
    QCOMPARE(Render({"--render", out, QString::fromStdString(dir_.Path("good.tdx")), "--size", "400x300"}), 0);
    QVERIFY(Count(QImage(out), Qt::red) > 100);
    // Removing the picture first means the later existence check shows that the bad project wrote
    // nothing.
    QFile::remove(out);
    // This project differs from good.tdx in the stored ID for B, which is 0 instead of 1. Run on
    // it, the renderer must fail with code 2.
    test::WriteBytes(dir_.Path("bad.tdx"),
                     "[Regime]\r\nCompare=0\r\n[Path]\r\nFilePath1=/elsewhere/\r\nFileName1=a.res\r\n"
                     "[Count]\r\nN=1\r\n[Par1]\r\nID=0\r\nName=B\r\n");
    QCOMPARE(Render({"--render", out, QString::fromStdString(dir_.Path("bad.tdx"))}), 2);
    QVERIFY(!QFile::exists(out));
  }

  // Each row is an argument list that must be rejected before any output file is created.
  void failuresExitTwoAndWriteNothing_data() {
    QTest::addColumn<QStringList>("args");
    const QString out = QString::fromStdString(dir_.Path("bad.png"));
    QTest::newRow("missing file") << QStringList{"--render", out, "nope.res", "--param", "A"};
    QTest::newRow("no such parameter") << QStringList{"--render", out, a_, "--param", "Z"};
    QTest::newRow("compare without a pair") << QStringList{"--render", out, a_, b_};
    QTest::newRow("bad size") << QStringList{"--render", out, a_, "--size", "10"};
    QTest::newRow("range backwards") << QStringList{"--render", out, a_, "--from", "5", "--to", "1"};
    QTest::newRow("unknown format") << QStringList{"--render", out + ".gif", a_};
    // The parent folder "no" does not exist, so the target cannot be written.
    QTest::newRow("no folder") << QStringList{"--render", QString::fromStdString(dir_.Path("no/x.png")), a_};
  }
  void failuresExitTwoAndWriteNothing() {
    QFETCH(QStringList, args);
    // A snapshot of the folder, compared afterwards, shows that a failing run leaves no partial or
    // scratch file.
    const std::vector<std::string> before = dir_.Files();
    QCOMPARE(Render(args), 2);
    QCOMPARE(dir_.Files(), before);
  }
};

QTEST_MAIN(HeadlessRenderTest)
#include "HeadlessRenderTest.moc"
