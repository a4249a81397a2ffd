#include <QApplication>

#include "main/TSelvarForm.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Trendix");
  TSelvarForm form;
  form.show();
  return QApplication::exec();
}
