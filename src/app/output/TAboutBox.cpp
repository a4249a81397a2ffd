/*
 * Builds the modal About box. Lines supplies the credit text, and the constructor paints the
 * embedded icon and those lines once into a pixmap shown by a single label, with an OK button that
 * accepts. Nothing is repainted later, so a change to Lines only shows in boxes made afterwards.
 */
#include "app/output/TAboutBox.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QtGlobal>

namespace {

// The program's icon (packaging/trendix.svg), kept here so the box needs no
// file beside the program.
constexpr char kIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<rect x="2" y="2" width="60" height="60" rx="8" fill="#ffffff" stroke="#4a5a6a" stroke-width="3"/>
<g stroke="#c8c8c8" stroke-width="1"><line x1="10" y1="16" x2="56" y2="16"/><line x1="10" y1="28" x2="56" y2="28"/>
<line x1="10" y1="40" x2="56" y2="40"/><line x1="10" y1="52" x2="56" y2="52"/></g>
<polyline points="10,44 18,30 24,34 30,20 36,24 42,14 48,18 56,12" fill="none" stroke="#000000" stroke-width="3" stroke-linejoin="round"/>
<polyline points="10,48 18,36 24,40 30,28 36,34 42,26 48,30 56,24" fill="none" stroke="#e00000" stroke-width="3" stroke-linejoin="round"/>
</svg>)";

}  // namespace

QStringList TAboutBox::Lines() {
  // The first entry must stay the name-and-version line, because the constructor draws lines[0]
  // bold at 14 px and every later entry plain at 11 px; the Qt version is the one loaded at run
  // time.
  return {QStringLiteral("Trendix " TRENDIX_VERSION), QStringLiteral("Viewer of Selvar result files"),
          QStringLiteral("Made by the Trendix developers"),
          QStringLiteral("Qt %1, QCustomPlot, FFTW").arg(QString::fromLatin1(qVersion()))};
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName("AboutBox");
  setWindowTitle("About...");
  setModal(true);
  // 280 x 120 holds the 86-pixel picture plus the 26-pixel OK button placed at y 88.
  setFixedSize(280, 120);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);

  // Picture and lines drawn once, now.
  QPixmap page(280, 86);
  page.fill(Qt::white);
  {
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer icon{QByteArray(kIcon)};
    // The icon fills a 56 x 56 square at (10, 10), so the text column starts at x 78.
    icon.render(&p, QRectF(10, 10, 56, 56));
    const QStringList lines = Lines();
    QFont f = font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(78, 8, 196, 20), Qt::AlignLeft | Qt::AlignVCenter, lines[0]);
    f.setPixelSize(11);
    f.setBold(false);
    p.setFont(f);
    p.setPen(Qt::black);
    // Line i sits at y 14 + 18 i, so i = 1 is at 32 and i = 3 ends at 68 + 16 = 84, inside the
    // 86-pixel page; a fifth entry (i = 4, y 86) would fall off the picture.
    for (int i = 1; i < lines.size(); ++i)
      p.drawText(QRect(78, 14 + 18 * i, 196, 16), Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
  }
  picture_ = new QLabel(this);
  picture_->setObjectName("AboutPicture");
  picture_->setPixmap(page);
  picture_->setGeometry(0, 0, 280, 86);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("Button1");
  ok->setDefault(true);
  ok->setGeometry(200, 88, 70, 26);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
