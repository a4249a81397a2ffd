#include "main/TSelvarForm.h"

#include <qcustomplot.h>

TSelvarForm::TSelvarForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(BaseTitle());
  Chart1_ = new QCustomPlot(this);
  Chart1_->xAxis->setLabel(QString::fromUtf8("Время, с"));
  setCentralWidget(Chart1_);
  resize(1100, 700);
}
