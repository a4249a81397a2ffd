/*
 * Adds a right-aligned OK and Cancel row to a dialog's layout. Cancel rejects the dialog directly.
 * OK gets no connection here: the caller decides when to accept.
 */
#include "app/main/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

QPushButton* AddOkCancel(QDialog* dialog, QBoxLayout* layout, const char* okName, const char* cancelName) {
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", dialog);
  ok->setObjectName(okName);
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", dialog);
  cancel->setObjectName(cancelName);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return ok;
}
