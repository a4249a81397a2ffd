#include "app/plot/PictureTicker.h"

#include "core/analysis/AxisRules.h"

PictureTicker::PictureTicker(std::string picture) : picture_(std::move(picture)) {}

double PictureTicker::getTickStep(const QCPRange& range) {
  // The chosen increment holds while it gives a readable number of ticks;
  // after a zoom far in or out the chart picks its own spacing.
  if (increment_ > 0) {
    const double ticks = range.size() / increment_;
    if (ticks >= 1 && ticks <= 60) return increment_;
  }
  return QCPAxisTicker::getTickStep(range);
}

QString PictureTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
  // Ticks land on multiples of the step up to rounding noise.
  if (increment_ > 0 && std::fabs(tick) < increment_ * 1e-9) tick = 0;
  return QString::fromStdString(trendix::FormatPicture(tick, picture_));
}

QString PictureLogTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
  return QString::fromStdString(trendix::FormatPicture(tick, picture_));
}
