/*
 * Builds a fixed-size dialog entirely in its constructor, placing each child by hand in dialog
 * units that one constant turns into pixels. The children have the dialog as parent, so Qt deletes
 * them with it, and the OK button closes the box through accept.
 */
#include "help_box.h"

#include <QLabel>
#include <QPushButton>

#include "widgets/dialog_layout.h"

namespace {
// 宋体 10 point: about 13 pixels, so a dialog unit is about 1.75 pixels each way.
constexpr DialogUnits kUnits{1.75, 1.75};
constexpr int kIdOk = 1;
}  // namespace

CMyHelpDlg::CMyHelpDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Help"));
    setAccessibleName(windowTitle());
    setFont(DialogFont("SimSun", 13));
    setFixedSize(kUnits.ToPixels(181, 97));
    auto* text = new QLabel(QStringLiteral("Multavi,Version2.1.6"), this);
    text->setGeometry(kUnits.ToPixels(14, 14, 113, 10));
    auto* licence = new QLabel(QStringLiteral("Free software under the GNU General Public License, version 3 or "
                                              "any later version (GPL-3.0-or-later). It comes with ABSOLUTELY "
                                              "NO WARRANTY."),
                               this);
    licence->setObjectName(QStringLiteral("licence"));
    // The notice is one long string in a label 153 units wide, about 268 pixels (153 * 1.75), so
    // it has to wrap.
    licence->setWordWrap(true);
    licence->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    licence->setGeometry(kUnits.ToPixels(14, 28, 153, 40));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // The object name becomes "id1".
    ok->setObjectName(QStringLiteral("id%1").arg(kIdOk));
    ok->setGeometry(kUnits.ToPixels(65, 74, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
