/*
 * Reuses the generic axis dialog for the movie chart, renaming its shared fields after
 * construction so they carry the movie's object names. Run points the dialog at one MovieModel,
 * fills it from that model's state for the chosen axis and runs it modally; Apply, the base
 * class's hook, hands the input to the model and returns the model's string.
 */
#include "app/analysis/TMovAxForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "app/main/AppContext.h"
#include "app/main/Prompts.h"
#include "core/session/MovieModel.h"

using namespace trendix;

TMovAxForm::TMovAxForm(AppContext& context, QWidget* parent)
    : TAxisForm(context, parent, Sizes(12, 20), Sizes(10, 18), false), ctx_(context) {
  setObjectName("MovAxForm");
  setWindowTitle("Movie Axis Sets");
  // The movie's own names of the shared fields.
  const struct {
    const char *from, *to;
  } names[] = {{"FontName", "AxFont"}, {"TitleSize", "AxSize"}, {"BoldButton", "AxBoldSBtn"},
               {"TitleText", "RichEdit1"}, {"TickSize", "AxMSize"}, {"TickCount", "AxMIncr"},
               {"MinEdit", "AxMin"}, {"MaxEdit", "AxMax"}, {"OkButton", "AxOkBtn"}, {"CancelButton", "AxCancBtn"}};
  // A field not found under its shared name is left as it is.
  for (const auto& n : names)
    if (QWidget* w = findChild<QWidget*>(n.from)) w->setObjectName(n.to);
}

bool TMovAxForm::Run(MovieModel& movie, bool yAxis) {
  movie_ = &movie;
  // The X axis is passed to the base as the time axis.
  SetTimeAxis(!yAxis);
  setWindowTitle(yAxis ? "Y-Axis Settings" : "X-Axis Settings");
  Fill(movie.AxisDialogState(yAxis), yAxis);
  return ctx_.Ask().RunDialog(*this);
}

// Before any Run there is no movie and an empty string comes back.
std::string TMovAxForm::Apply(const AxisDialogInput& in) { return movie_ ? movie_->ApplyAxisDialog(in) : std::string(); }
