// What assistive tools read of the program: each top-level window goes by its title, and
// every control a person can press or type into has a name, the caption-less "Via COM"
// radio button included (a name only; the drawn layout stays as it is).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>

#include "app/app_test_support.h"
#include "app/connection_dialog.h"
#include "app/connection_dialog_ids.h"
#include "app/help_box.h"
#include "app/main_window.h"
#include "record/rec_set.h"
#include "trend/chart/trend_window.h"
#include "trend/trend_store.h"

using app_test::App;

namespace {

QString AccessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a != nullptr ? a->text(QAccessible::Name) : QString();
}

// The window's own name, then every control in it a person can use.
void ExpectNamed(QWidget& window, const QString& title) {
    EXPECT_EQ(window.windowTitle(), title);
    EXPECT_EQ(window.accessibleName(), title);
    EXPECT_EQ(AccessibleName(&window), title);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const bool usable =
            qobject_cast<QAbstractButton*>(control) != nullptr || qobject_cast<QComboBox*>(control) != nullptr ||
            (qobject_cast<QLineEdit*>(control) != nullptr &&
             qobject_cast<QComboBox*>(control->parentWidget()) == nullptr && control->parentWidget() == &window);
        if (!usable || !control->isVisibleTo(&window)) continue;
        EXPECT_FALSE(AccessibleName(control).trimmed().isEmpty())
            << title.toStdString() << ": a " << control->metaObject()->className() << " at " << control->x() << ","
            << control->y() << " has no name";
    }
}

class Accessibility : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        app_test::ResetProcessState();
    }
};

TEST_F(Accessibility, EveryWindowGoesByItsTitleAndEveryControlHasAName) {
    CVoltaryxv1Dlg main;
    ExpectNamed(main, QStringLiteral("Multavi"));
    CMySelecConnecDlg connection(&main);
    ExpectNamed(connection, QStringLiteral("Select Connection"));
    EXPECT_EQ(AccessibleName(connection.Controls().Find(IDC_VIA_COM)), QStringLiteral("Via COM"));
    EXPECT_TRUE(connection.Controls().FindAs<QAbstractButton>(IDC_VIA_COM)->text().isEmpty());
    MyRecSet recSet;
    ExpectNamed(recSet, QStringLiteral("Record Setting"));
    TrendWindow trend(trend::Store());
    ExpectNamed(trend, QStringLiteral("Trend"));
    CMyHelpDlg help;
    ExpectNamed(help, QStringLiteral("Help"));
}

}  // namespace
