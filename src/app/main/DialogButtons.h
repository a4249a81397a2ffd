#pragma once
class QBoxLayout;
class QDialog;
class QPushButton;

// The OK and Cancel row at the foot of a dialog: OK is the default button
// (Enter presses it; Escape rejects), Cancel rejects. Returns OK for its
// dialog to connect.
QPushButton* AddOkCancel(QDialog* dialog, QBoxLayout* layout, const char* okName = "Button1",
                         const char* cancelName = "Button2");
