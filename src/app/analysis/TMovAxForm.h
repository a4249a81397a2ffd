#pragma once
#include "app/plot/TAxisForm.h"

namespace trendix {
class MovieModel;
}

// "Movie Axis Sets": the chart axis dialog on an axis of the profile movie
// (title and its font, label size, tick count; for the Y axis the limits).
// Created once; the fields keep their contents between uses.
class TMovAxForm : public TAxisForm {
  Q_OBJECT
 public:
  TMovAxForm(AppContext& context, QWidget* parent);
  // "X-Axis Settings" or "Y-Axis Settings" on `movie`; true when accepted
  // (the movie then holds the result). Cancel changes nothing.
  bool Run(trendix::MovieModel& movie, bool yAxis);

 protected:
  std::string Apply(const trendix::AxisDialogInput& in) override;

 private:
  AppContext& ctx_;
  trendix::MovieModel* movie_ = nullptr;
};
