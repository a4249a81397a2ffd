/*
 * Checks that a freshly built main window shows its base title and owns a chart.
 */
#include <QtTest>

#include "main/TSelvarForm.h"

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void startsWithBaseTitle() {
    TSelvarForm form;
    QCOMPARE(form.windowTitle(), QString("Trendix v1.17.5_xp"));
    QVERIFY(form.Chart1() != nullptr);
  }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
