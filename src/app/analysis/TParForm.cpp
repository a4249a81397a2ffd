/*
 * Builds the "ParList" dialog and keeps the highlighted row in choice_, which Choice() reports
 * only once the dialog was accepted. Moving the selection updates choice_ at once. OK and a double
 * click both read the current row again before accepting, so the returned row is always the one
 * shown as selected.
 */
#include "app/analysis/TParForm.h"

#include <QFontDatabase>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

TParForm::TParForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ParForm");
  setWindowTitle("ParList");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  names_ = new QStringListModel(this);
  list_ = new QListView(this);
  list_->setObjectName("ListBox1");
  list_->setModel(names_);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setUniformItemSizes(true);  // a list of many thousand names fills at once
  // Names line up in a fixed-pitch font.
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(list_, 1);
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("Button1");
  ok_->setDefault(true);  // Enter in the list presses it
  layout->addWidget(ok_, 0, Qt::AlignHCenter);
  resize(320, 420);
  // currentChanged also fires on arrow-key moves, not only on clicks, so choice_ follows the
  // keyboard too.
  connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ListBox1Click(); });
  connect(list_, &QListView::doubleClicked, this, [this] { ListBox1DblClick(); });
  connect(ok_, &QPushButton::clicked, this, &TParForm::Button1Click);
}

void TParForm::SetNames(const QStringList& names) {
  // Row 0 is always "Tau", so row k stands for names[k - 1]. An empty `names` still leaves the one
  // "Tau" row.
  names_->setStringList(QStringList{"Tau"} + names);
  list_->setCurrentIndex(names_->index(0));
  choice_ = 0;
  list_->setFocus();
}

void TParForm::ListBox1Click() {
  const QModelIndex i = list_->currentIndex();
  // With no current row the choice falls back to 0, "Tau".
  choice_ = i.isValid() ? i.row() : 0;
}

void TParForm::ListBox1DblClick() {
  ListBox1Click();
  Button1Click();
}

void TParForm::Button1Click() {
  ListBox1Click();
  accept();
}
