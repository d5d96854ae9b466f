#pragma once
// The small "Help" box (dialog 100): the program's name and version, its licence and
// the no-warranty notice, and an OK button.
// The menu bar's About item shows it.
#include <QDialog>

class CMyHelpDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMyHelpDlg(QWidget* parent = nullptr);
};
