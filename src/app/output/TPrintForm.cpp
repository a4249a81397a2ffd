/*
 * Runs the "Printer Settings" dialog, where the page orientation is picked with two radio buttons
 * in a button group. SetOrientation is the single place that stores the choice, checks the
 * matching button, shows that orientation's page picture and sets the size label. accept and
 * reject record in okprint how the dialog was closed.
 */
#include "app/output/TPrintForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/main/DialogButtons.h"

using trendix::PrintOrientation;

namespace {

// A page symbol: a sheet with a folded corner, a chart frame and a curve.
QPixmap PagePicture(int w, int h) {
  // Two spare pixels let the outline drawn at x = w and y = h fall inside the pixmap.
  QPixmap pm(w + 2, h + 2);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const int fold = 10;
  const QPolygon sheet({QPoint(1, 1), QPoint(w - fold, 1), QPoint(w, 1 + fold), QPoint(w, h), QPoint(1, h)});
  p.setPen(QPen(QColor(90, 90, 90), 1));
  p.setBrush(Qt::white);
  p.drawPolygon(sheet);
  // The fold is a 10-pixel square cut from the top-right corner, outlined by this two-segment
  // line.
  p.drawPolyline(QPolygon({QPoint(w - fold, 1), QPoint(w - fold, 1 + fold), QPoint(w, 1 + fold)}));
  // The chart takes the page's width and keeps its proportions.
  const int left = 1 + w / 20 + 2, top = 1 + h / 50 + 4;
  // Example: for 48 x 64 the frame is at (5, 6), 39 x 29; for 64 x 48 it is at (6, 5), 53 x 39,
  // ending at y 44 inside the 48-pixel sheet.
  const int cw = w * 9 / 10 - 4, ch = cw * 3 / 4;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(150, 150, 150), 1));
  p.drawRect(left, top, cw, ch);
  p.setPen(QPen(Qt::red, 1.5));
  QPolygonF curve;
  for (int i = 0; i <= 12; ++i)
    curve << QPointF(left + 2 + i * (cw - 4) / 12.0, top + ch / 2.0 - (ch / 3.0) * std::sin(i * 0.55));
  p.drawPolyline(curve);
  return pm;
}

}  // namespace

TPrintForm::TPrintForm(QWidget* parent) : QDialog(parent) {
  setObjectName("PrintForm");
  setWindowTitle("Printer Settings");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* orient = new QGroupBox("Orientation", this);
  orient->setObjectName("Orient");
  auto* ol = new QVBoxLayout(orient);
  book_ = new QRadioButton("Book", orient);
  book_->setObjectName("OrientBook");
  album_ = new QRadioButton("Album", orient);
  album_->setObjectName("OrientAlbum");
  auto* group = new QButtonGroup(this);
  group->addButton(book_, 0);
  group->addButton(album_, 1);
  ol->addWidget(book_);
  ol->addWidget(album_);
  row->addWidget(orient);

  // Both pictures sit in one place; the chosen orientation's is shown.
  auto* pictures = new QVBoxLayout;
  bookImage_ = new QLabel(this);
  bookImage_->setObjectName("BookImage");
  bookImage_->setPixmap(PagePicture(48, 64));
  albumImage_ = new QLabel(this);
  albumImage_->setObjectName("AlbumImage");
  albumImage_->setPixmap(PagePicture(64, 48));
  for (QLabel* l : {bookImage_, albumImage_}) {
    // Both labels share one fixed 70 x 70 size, so the row keeps its width when one picture is
    // hidden.
    l->setFixedSize(70, 70);
    l->setAlignment(Qt::AlignCenter);
  }
  auto* stack = new QHBoxLayout;
  stack->addWidget(bookImage_);
  stack->addWidget(albumImage_);
  pictures->addLayout(stack);
  sizeLabel_ = new QLabel(this);
  sizeLabel_->setObjectName("SizeLabel");
  sizeLabel_->setAlignment(Qt::AlignCenter);
  pictures->addWidget(sizeLabel_);
  row->addLayout(pictures);
  layout->addLayout(row);

  QPushButton* ok = AddOkCancel(this, layout);
  connect(ok, &QPushButton::clicked, this, &TPrintForm::accept);
  connect(group, &QButtonGroup::idClicked, this,
          [this](int id) { SetOrientation(id == 1 ? PrintOrientation::Album : PrintOrientation::Book); });
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // orientation_ already starts as Book, but this call is needed to check the button, hide the
  // album picture and fill the size label.
  SetOrientation(PrintOrientation::Book);
}

void TPrintForm::SetOrientation(PrintOrientation o) {
  orientation_ = o;
  const bool album = o == PrintOrientation::Album;
  (album ? album_ : book_)->setChecked(true);
  bookImage_->setVisible(!album);
  albumImage_->setVisible(album);
  sizeLabel_->setText(QString::fromLatin1(trendix::PrintSizeLabel(o)));
}

void TPrintForm::accept() {
  // Cancel, Escape and the title-bar close all reach reject, so okprint is true only after OK.
  okprint = true;
  QDialog::accept();
}

void TPrintForm::reject() {
  okprint = false;
  QDialog::reject();
}
