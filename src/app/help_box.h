#pragma once
// The small "Help" box (dialog 100): the program's name and version and an OK button.
// The menu bar's About item shows it.
#include <QDialog>

class CMyHelpDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMyHelpDlg(QWidget* parent = nullptr);
};
