#include "help_box.h"

#include <QLabel>
#include <QPushButton>

#include "dialog_layout.h"

namespace {
// 宋体 10 point: about 13 pixels, so a dialog unit is about 1.75 pixels each way.
constexpr DialogUnits kUnits{1.75, 1.75};
constexpr int kIdOk = 1;
}  // namespace

CMyHelpDlg::CMyHelpDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Help"));
    setAccessibleName(windowTitle());
    setFont(DialogFont("SimSun", 13));
    setFixedSize(kUnits.ToPixels(141, 61));
    auto* text = new QLabel(QStringLiteral("Multavi,Version2.1.6"), this);
    text->setGeometry(kUnits.ToPixels(14, 14, 113, 10));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("id%1").arg(kIdOk));
    ok->setGeometry(kUnits.ToPixels(45, 36, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
