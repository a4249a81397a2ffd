#pragma once
#include <QDialog>

#include "core/results/ReadMode.h"

class QButtonGroup;
class QGroupBox;
class QVBoxLayout;

// "Selvar Parts": the choice of one part of a file too big to be read whole.
class TPartForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPartForm(QWidget* parent = nullptr);

  // Fills the radio group "Parts" from the plan and selects the first item.
  void SetParts(const trendix::PartPlan& plan);
  int PartIndex() const { return PartIndex_; }
  QGroupBox* PartGroup() const { return group_; }
  void SelectPart(int index);

  void accept() override;
  void reject() override;

 private:
  QGroupBox* group_ = nullptr;
  QVBoxLayout* groupLayout_ = nullptr;
  QButtonGroup* buttons_ = nullptr;
  int PartIndex_ = -1;
};
