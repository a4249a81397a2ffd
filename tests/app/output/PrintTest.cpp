#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

#include "AppFixture.h"
#include "app/output/PrintCommands.h"
#include "app/output/TPrintForm.h"

using namespace trendix;
using test::TempDir;

namespace {

// What a test needs to know of a printed PDF: its pages, the first page's
// media box and its drawing operators (content streams inflated).
struct PdfFacts {
  int pages = 0;
  QSizeF media;
  QByteArray content;
};

PdfFacts ReadPdf(const QString& path) {
  PdfFacts f;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return f;
  const QByteArray pdf = file.readAll();
  const QString text = QString::fromLatin1(pdf);
  f.pages = int(text.count(QRegularExpression("/Type\\s*/Page(?![s\\w])")));
  const QRegularExpressionMatch m =
      QRegularExpression("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)").match(text);
  if (m.hasMatch())
    f.media = QSizeF(m.captured(3).toDouble() - m.captured(1).toDouble(),
                     m.captured(4).toDouble() - m.captured(2).toDouble());
  // Every compressed stream, inflated (qUncompress wants the size first).
  qsizetype at = 0;
  while ((at = pdf.indexOf("stream", at)) >= 0) {
    const qsizetype dict = pdf.lastIndexOf("<<", at);
    const bool flate = dict >= 0 && pdf.mid(dict, at - dict).contains("/FlateDecode");
    qsizetype begin = at + 6;
    if (pdf.mid(begin, 2) == "\r\n") begin += 2;
    else if (pdf.mid(begin, 1) == "\n") begin += 1;
    const qsizetype end = pdf.indexOf("endstream", begin);
    if (end < 0) break;
    if (flate) {
      QByteArray z(4, '\0');
      const quint32 guess = 64u << 20;
      z[0] = char(guess >> 24), z[1] = char(guess >> 16), z[2] = char(guess >> 8), z[3] = char(guess);
      f.content += qUncompress(z + pdf.mid(begin, end - begin));
    } else {
      f.content += pdf.mid(begin, end - begin);
    }
    at = end + 9;
  }
  return f;
}

int RedPixels(const QImage& image, const QRect& inside, int* outside) {
  int n = 0;
  *outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (inside.contains(x, y)) {
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++n;
      } else if (!inside.adjusted(-1, -1, 1, 1).contains(x, y) && c != Qt::white) {  // antialiased edges may bleed a pixel
        ++*outside;
      }
    }
  return n;
}

// A printer settings script: chooses the orientation (when given), checks
// the size label and presses OK or Cancel.
std::function<void(QDialog&)> Settings(const char* radio, const QString& label, bool ok) {
  return [=](QDialog& d) {
    QCOMPARE(d.windowTitle(), QString("Printer Settings"));
    if (radio) d.findChild<QRadioButton*>(radio)->click();
    QCOMPARE(d.findChild<QLabel*>("SizeLabel")->text(), label);
    const bool album = label == "800x600";
    QCOMPARE(d.findChild<QLabel*>("AlbumImage")->isVisibleTo(&d), album);
    QCOMPARE(d.findChild<QLabel*>("BookImage")->isVisibleTo(&d), !album);
    d.findChild<QPushButton*>(ok ? "Button1" : "Button2")->click();
  };
}

}  // namespace

class PrintTest : public QObject {
  Q_OBJECT

 private slots:
  void printsOnePageInTheChosenOrientation_data() {
    QTest::addColumn<bool>("album");
    QTest::newRow("Book") << false;
    QTest::newRow("Album") << true;
  }
  void printsOnePageInTheChosenOrientation() {
    QFETCH(bool, album);
    TempDir dir;
    TestWindow w;
    QVERIFY(ShowTwoCurves(w, dir));  // slot 2 is red
    const QSize window = w.form->size(), chart = w.Chart()->size();
    const QString pdf = QString::fromStdString(dir.Path("page.pdf"));
    w.prompts->printFile = pdf;
    w.prompts->dialogScripts.push_back(
        Settings(album ? "OrientAlbum" : "OrientBook", album ? "800x600" : "640x480", true));
    QVERIFY(w.Action("Print1")->isEnabled());
    QCOMPARE(w.Action("Print1")->shortcut(), QKeySequence("Ctrl+P"));
    w.Action("Print1")->trigger();
    QCOMPARE(w.prompts->dialogsShown, QStringList{"PrintForm"});
    QCOMPARE(w.prompts->printOrientations,
             QList<QPageLayout::Orientation>{album ? QPageLayout::Landscape : QPageLayout::Portrait});
    QVERIFY(w.messages.isEmpty());
    const PdfFacts f = ReadPdf(pdf);
    QCOMPARE(f.pages, 1);
    QVERIFY2(album ? f.media.width() > f.media.height() : f.media.width() < f.media.height(),
             qPrintable(QString("%1 x %2").arg(f.media.width()).arg(f.media.height())));
    // The curves are on the page: the red one is stroked.
    QVERIFY2(f.content.size() > 2000, qPrintable(QString::number(f.content.size())));
    QVERIFY(f.content.contains("1 0 0 RG") || f.content.contains("1 0 0 SCN"));
    // Nothing on the screen moved for it.
    QCOMPARE(w.form->size(), window);
    QCOMPARE(w.Chart()->size(), chart);
    QCOMPARE(int(dir.Files().size()), 2);  // the run and the printout
  }

  void cancelPrintsNothingAndTheChoiceStays() {
    TempDir dir;
    TestWindow w;
    const QString pdf = QString::fromStdString(dir.Path("page.pdf"));
    w.prompts->printFile = pdf;
    // Without a file too; Cancel in the settings asks for no printer.
    QVERIFY(w.Find<QToolButton>("PrintBtn")->isEnabled());
    w.prompts->dialogScripts.push_back(Settings("OrientAlbum", "800x600", false));
    w.Find<QToolButton>("PrintBtn")->click();
    QVERIFY(w.prompts->printOrientations.isEmpty());
    QVERIFY(!QFileInfo::exists(pdf));
    // The dialog comes back with the last choice; a cancelled printer prints nothing.
    w.prompts->printFile.clear();
    w.prompts->dialogScripts.push_back(Settings(nullptr, "800x600", true));
    w.Action("Print1")->trigger();
    QCOMPARE(w.prompts->printOrientations, QList<QPageLayout::Orientation>{QPageLayout::Landscape});
    QVERIFY(!QFileInfo::exists(pdf));
    QCOMPARE(w.prompts->dialogsShown, (QStringList{"PrintForm", "PrintForm"}));
    QVERIFY(w.messages.isEmpty());
  }

  void chartFillsThePrintRectangle() {
    // On a landscape "page" of 1000 x 700 an 800 x 600 chart takes 5 % of
    // the width from the left, 2 % of the height from the top, 900 x 675.
    TempDir dir;
    const std::string path = MakeSignals(dir, "run.res", {"A", "B"}, [](int64_t r, int k) { return r * (k + 1.0); }, 50);
    TestWindow w;
    QVERIFY(w.Open(path));
    w.Tick("A");
    w.Tick("B");
    QImage page(1000, 700, QImage::Format_RGB32);
    page.fill(Qt::white);
    QVERIFY(DrawChartOnPage(*w.Plot(), page, QSize(800, 600)));
    int outside = 0;
    QVERIFY(RedPixels(page, QRect(50, 14, 900, 675), &outside) > 200);
    QCOMPARE(outside, 0);
    // An empty page takes nothing.
    QImage none;
    QVERIFY(!DrawChartOnPage(*w.Plot(), none, QSize(800, 600)));
  }
};

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
