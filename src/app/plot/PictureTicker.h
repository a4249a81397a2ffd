#pragma once
#include <qcustomplot.h>

#include <string>

// Axis ticks at the increment the axis rules chose, labelled with their
// picture format ("# ### ##0.#####", "#.###E+00", ...).
class PictureTicker : public QCPAxisTicker {
 public:
  explicit PictureTicker(std::string picture);
  void SetPicture(std::string picture) { picture_ = std::move(picture); }
  const std::string& Picture() const { return picture_; }
  // 0 leaves the spacing to the chart.
  void SetIncrement(double increment) { increment_ = increment; }
  double Increment() const { return increment_; }

 protected:
  double getTickStep(const QCPRange& range) override;
  int getSubTickCount(double) override { return 4; }
  QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

 private:
  std::string picture_;
  double increment_ = 0;
};

// Logarithmic ticks with the same picture labels.
class PictureLogTicker : public QCPAxisTickerLog {
 public:
  explicit PictureLogTicker(std::string picture) : picture_(std::move(picture)) {}
  void SetPicture(std::string picture) { picture_ = std::move(picture); }

 protected:
  QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;

 private:
  std::string picture_;
};
