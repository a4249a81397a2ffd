#pragma once
#include <QMainWindow>

class QCustomPlot;

// The main window of the viewer.
class TSelvarForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TSelvarForm(QWidget* parent = nullptr);

  static QString BaseTitle() { return QStringLiteral("Trendix v1.17.5_xp"); }
  QCustomPlot* Chart1() const { return Chart1_; }

 private:
  QCustomPlot* Chart1_ = nullptr;
};
