/*
 * Reuses the generic legend dialog for the movie's single series, hiding the per-series check
 * boxes and renaming the shared fields after construction. Run points it at one MovieModel, fills
 * it from that model's legend state and runs it modally; Apply passes the input to the model and
 * returns its string.
 */
#include "app/analysis/TMovLegForm.h"

#include <QCheckBox>

#include "app/main/AppContext.h"
#include "app/main/Prompts.h"
#include "core/session/MovieModel.h"

using namespace trendix;

TMovLegForm::TMovLegForm(AppContext& context, QWidget* parent) : TLegendForm(context, parent), ctx_(context) {
  setObjectName("MovLegForm");
  setWindowTitle("Movie Legend Sets");
  CheckBoxes()->hide();  // one series: nothing to tick
  const struct {
    const char *from, *to;
  } names[] = {{"LegendVisible", "CheckBox1"}, {"LeftEdit", "Edit1"},       {"TopEdit", "Edit2"},
               {"LegendFont", "LegFont"},      {"LegendSize", "LegSize"},    {"LegendBold", "LegBoldSBtn"},
               {"TitleVisible", "TitleVis"},  {"LegendTitleText", "TitleText"}, {"LegendTexts", "LegRows"},
               {"OkButton", "Button2"}};
  // A field not found under its shared name is left as it is.
  for (const auto& n : names)
    if (QWidget* w = findChild<QWidget*>(n.from)) w->setObjectName(n.to);
}

bool TMovLegForm::Run(MovieModel& movie) {
  movie_ = &movie;
  Fill(movie.LegendDialogState());
  return ctx_.Ask().RunDialog(*this);
}

std::string TMovLegForm::Apply(const LegendDialogInput& in) {
  // Before any Run there is no movie and an empty string comes back.
  return movie_ ? movie_->ApplyLegendDialog(in) : std::string();
}
