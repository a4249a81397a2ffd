#pragma once
#include "app/plot/TLegendForm.h"

namespace trendix {
class MovieModel;
}

// "Movie Legend Sets": the chart legend dialog on the profile movie's
// legend (visibility, position, font, the series row text and the title).
class TMovLegForm : public TLegendForm {
  Q_OBJECT
 public:
  TMovLegForm(AppContext& context, QWidget* parent);
  // True when accepted (the movie then holds the legend). Cancel changes nothing.
  bool Run(trendix::MovieModel& movie);

 protected:
  std::string Apply(const trendix::LegendDialogInput& in) override;

 private:
  AppContext& ctx_;
  trendix::MovieModel* movie_ = nullptr;
};
