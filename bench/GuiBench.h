#pragma once
// Shared by the main-window benchmarks.
#include <QEventLoop>
#include <QObject>

#include "app/main/AppContext.h"
#include "app/main/TSelvarForm.h"

// Waits for the window's load to end; true when a session was loaded.
inline bool WaitForLoad(TSelvarForm& form) {
  if (!form.Context().Busy()) return form.Context().Model().Session() != nullptr;
  bool ok = false;
  QEventLoop loop;
  QObject::connect(&form, &TSelvarForm::loadFinished, &loop, [&](bool r) {
    ok = r;
    loop.quit();
  });
  loop.exec();
  return ok;
}
