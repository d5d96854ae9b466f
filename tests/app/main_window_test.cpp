/*
 * Builds the main window with no meter connected and checks its layout, fonts, starting state and
 * menus, then its reactions to keys, posted replies, a timer and closing. Each test constructs its
 * own window after the fixture has reset the process state. Most reactions arrive through the Qt
 * event loop, so tests pump events before they look: PumpUntil waits for something expected, while
 * PumpFor gives queued work a fixed time to run, also where nothing should happen.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "acquire/display_control.h"
#include "acquire/poll_messages.h"
#include "app/command_ids.h"
#include "app/help_box.h"
#include "app/main_window_layout.h"
#include "app_test_support.h"
#include "common/control_ids.h"
#include "platform/text_codec.h"

using app_test::App;
using app_test::PumpFor;
using app_test::PumpUntil;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // There is no reset afterwards, so globals a test sets, such as ConnectMenuDisabled or the
    // poll events, stay until something resets them again.
    void SetUp() override {
        App();
        app_test::ResetProcessState();
    }
};

}  // namespace

TEST_F(MainWindowTest, EveryControlSitsAtItsPlaceWithItsCaption) {
    CVoltaryxv1Dlg dlg;
    const DialogUnits& u = main_window_layout::kUnits;
    for (const ControlSpec& spec : main_window_layout::Controls()) {
        // Entries with id 0 have no id of their own to be found by, so they are not checked.
        if (spec.id == 0) continue;
        QWidget* w = dlg.Controls().Find(spec.id);
        ASSERT_NE(w, nullptr) << spec.id;
        // The table holds dialog units, and kUnits turns them into pixels. Position and width are
        // compared below, height is not.
        const QRect want = u.ToPixels(spec.x, spec.y, spec.w, spec.h);
        EXPECT_EQ(w->pos(), want.topLeft()) << spec.id;
        EXPECT_EQ(w->width(), want.width()) << spec.id;
        // A null caption means the table prescribes no text for that control.
        if (spec.caption != nullptr) {
            EXPECT_EQ(dlg.Controls().GetText(spec.id), spec.caption) << spec.id;
        }
    }
    // The display is the drawn 580 x 250 picture.
    EXPECT_EQ(dlg.Display(), dlg.Controls().Find(IDC_DISPLAY));
    // Literal pixels, independent of kUnits, so a changed conversion that moved the table and the
    // window together would still be noticed here.
    EXPECT_EQ(dlg.Display()->geometry(), QRect(10, 16, 580, 250));
    EXPECT_EQ(dlg.windowTitle(), "Multavi");
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(MainWindowTest, CaptionsAndListsGetTheirFonts) {
    CVoltaryxv1Dlg dlg;
    for (int id :
         {IDC_RANGE_LABEL, IDC_SPEED_LABEL, IDC_FILTER_LABEL, IDC_INPUTZ_LABEL, IDC_REL_LABEL, IDC_SAMPLES_LABEL,
          IDC_MAX_LABEL, IDC_MIN_LABEL, IDC_AVER_LABEL, IDC_REL_VALUE_LABEL, IDC_DUAL_LABEL}) {
        EXPECT_EQ(dlg.Controls().Find(id)->font(), dlg.Font()) << id;
    }
    for (int id : {IDC_RANGE, IDC_SPEED, IDC_FILTER, IDC_INPUTZ, IDC_REL, IDC_DUAL_LIST, IDC_HIGH_LIMIT, IDC_LOW_LIMIT,
                   IDC_SAMPLES, IDC_MAX, IDC_MIN, IDC_AVER, IDC_REL_VALUE}) {
        EXPECT_EQ(dlg.Controls().Find(id)->font(), dlg.Font1()) << id;
    }
    EXPECT_EQ(dlg.Font().family(), "Arial");
    EXPECT_EQ(dlg.Font().pixelSize(), 16);
    EXPECT_EQ(dlg.Font1().family(), "Arial");
    // The weight lies below Qt's lightest named one, so a font set to QFont::Thin would fail.
    EXPECT_LT(dlg.Font1().weight(), QFont::Thin);
}

TEST_F(MainWindowTest, StartsInTheNeutralState) {
    CVoltaryxv1Dlg dlg;
    auto& c = dlg.Controls();
    for (int id : {IDC_RANGE, IDC_SPEED, IDC_FILTER, IDC_INPUTZ, IDC_REL}) {
        EXPECT_FALSE(c.IsEnabled(id)) << id;
        EXPECT_EQ(c.GetCount(id), 0) << id;
    }
    for (int id : {IDC_RANGE_LABEL, IDC_SPEED_LABEL, IDC_FILTER_LABEL, IDC_INPUTZ_LABEL, IDC_REL_LABEL, IDC_DUAL,
                   IDC_DUAL_LIST, IDC_DUAL_LABEL})
        EXPECT_FALSE(c.IsEnabled(id)) << id;
    EXPECT_EQ(c.GetText(IDC_RANGE_LABEL), "Range");
    EXPECT_EQ(c.GetText(IDC_SPEED_LABEL), "Speed");
    // The window is not shown in this test, and QWidget::isVisible() is false for a child of a
    // hidden window, so IsVisible() has to report the control's own state.
    EXPECT_TRUE(c.IsVisible(IDC_RANGE));
    EXPECT_TRUE(c.IsVisible(IDC_SPEED));
    EXPECT_FALSE(c.IsVisible(IDC_HIGH_LIMIT));
    EXPECT_FALSE(c.IsVisible(IDC_LOW_LIMIT));
    EXPECT_TRUE(c.IsEnabled(IDC_LIMITS));  // model class 2 before any connect
    EXPECT_TRUE(c.IsEnabled(IDC_STATISTICS));
    // The empty value is a single space, not an empty string.
    EXPECT_EQ(c.GetText(IDC_REL_VALUE), " ");
    EXPECT_EQ(MathOn.load(), 0);
}

TEST_F(MainWindowTest, MenuBarItemsAndTheirStartingStates) {
    CVoltaryxv1Dlg dlg;
    QStringList bar;
    for (QAction* a : dlg.MenuBar()->actions()) bar << a->text();
    EXPECT_EQ(bar, QStringList({"Control", "Record", "View", "About"}));
    struct Item {
        int id;
        const char* caption;
        bool enabled;
    };
    const Item items[] = {
        {ID_CONNECT, "Connect", true},   {ID_RECORD_SAVE, "Save", true},
        {ID_RECORD_STOP, "Stop", false}, {ID_DEVICE_DATA_EXPORT, "Device data export ", false},
        {ID_ABOUT, "About", true},       {ID_TREND_CHART, "Trend chart", true},
    };
    for (const Item& item : items) {
        QAction* a = dlg.MenuItem(item.id);
        // Asserted, because the next lines dereference the action.
        ASSERT_NE(a, nullptr) << item.id;
        EXPECT_EQ(a->text(), item.caption);
        EXPECT_EQ(a->isEnabled(), item.enabled) << item.caption;
    }
    // Popup positions count from 0, so 1 is the Record menu. The lookup by id and the menu entry
    // give the same QAction, so a state set through one shows in the other.
    EXPECT_EQ(dlg.Popup(1)->actions().at(1), dlg.MenuItem(ID_RECORD_STOP));
}

TEST_F(MainWindowTest, OpeningAPopUpAppliesTheUpdateRules) {
    CVoltaryxv1Dlg dlg;
    dlg.show();
    // popup() returns at once, unlike exec(), so the menu can be closed from here after its
    // opening has been handled.
    auto open = [&](int position) {
        QMenu* popup = dlg.Popup(position);
        popup->popup(dlg.mapToGlobal(QPoint(0, 0)));
        PumpFor(20);
        popup->close();
    };
    ConnectMenuDisabled = 1;
    EXPECT_TRUE(dlg.MenuItem(ID_CONNECT)->isEnabled());  // not before the menu opens
    open(0);
    EXPECT_FALSE(dlg.MenuItem(ID_CONNECT)->isEnabled());
    // Clearing the flag also has no effect by itself; the item is enabled again when the menu next
    // opens.
    ConnectMenuDisabled = 0;
    open(0);
    EXPECT_TRUE(dlg.MenuItem(ID_CONNECT)->isEnabled());
    // Items whose rules are not in force keep the state they have.
    open(1);
    EXPECT_TRUE(dlg.MenuItem(ID_RECORD_SAVE)->isEnabled());
    EXPECT_FALSE(dlg.MenuItem(ID_RECORD_STOP)->isEnabled());
    EXPECT_FALSE(dlg.MenuItem(ID_DEVICE_DATA_EXPORT)->isEnabled());
}

TEST_F(MainWindowTest, EnterEscAndF1DoNothing) {
    CVoltaryxv1Dlg dlg;
    // Both signals are watched because finished() alone would not tell a rejection from another
    // way of ending the dialog.
    QSignalSpy rejected(&dlg, &QDialog::rejected);
    QSignalSpy finished(&dlg, &QDialog::finished);
    auto* dcv = dlg.Controls().FindAs<QPushButton>(IDC_DCV);
    QSignalSpy clicked(dcv, &QPushButton::clicked);
    dlg.show();
    // In a QDialog a focused push button is normally pressed by Enter, so the DCV button is the
    // most likely one to react; its click count must stay 0.
    dcv->setFocus();
    for (QWidget* target :
         {static_cast<QWidget*>(&dlg), static_cast<QWidget*>(dcv), dlg.Controls().Find(IDC_HIGH_LIMIT)}) {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(target, key);
    }
    QTest::keyClick(&dlg, Qt::Key_F1);
    PumpFor(20);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(rejected.count(), 0);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(clicked.count(), 0);
    // F1 would show itself as a modal help box; there must be none.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowTest, AboutShowsTheHelpBox) {
    CVoltaryxv1Dlg dlg;
    dlg.show();
    // Copied out while the box is open, since it is gone by the time the checks run.
    QString title, text, licence, button;
    // Queued before the trigger because the About box is modal and trigger() returns only once it
    // is closed. The callback runs inside the box's own event loop, waits until the box is active,
    // reads it and clicks OK to let the test go on.
    QTimer::singleShot(0, [&] {
        PumpUntil([] { return qobject_cast<CMyHelpDlg*>(QApplication::activeModalWidget()) != nullptr; });
        auto* help = qobject_cast<CMyHelpDlg*>(QApplication::activeModalWidget());
        if (help == nullptr) return;
        title = help->windowTitle();
        // Searching direct children only picks the version label; the licence label is found by
        // its object name.
        text = help->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)->text();
        licence = help->findChild<QLabel*>(QStringLiteral("licence"))->text();
        auto* ok = help->findChild<QPushButton*>();
        button = ok->text();
        ok->click();
    });
    dlg.MenuItem(ID_ABOUT)->trigger();
    EXPECT_EQ(title, "Help");
    EXPECT_EQ(text, "Multavi,Version2.1.6");
    EXPECT_TRUE(licence.contains("GPL-3.0-or-later")) << licence.toStdString();
    EXPECT_TRUE(licence.contains("NO WARRANTY")) << licence.toStdString();
    EXPECT_EQ(button, "OK");
}

TEST_F(MainWindowTest, PostedRepliesReachTheirHandlers) {
    // The reset leaves DisplayDoneEvent null, so the events must be created before a reply is
    // handled and the event is waited on.
    CreatePollEvents();
    // Held by pointer so that the window can be destroyed in the middle of the test.
    auto dlg = std::make_unique<CVoltaryxv1Dlg>();
    // A copy of the handle, still usable for posting after the window is gone.
    const platform::WindowHandle handle = dlg->Handle();
    // The record is handed over with the message, so the test does not free it.
    ASSERT_TRUE(platform::PostUserMessage(handle, WM_MEAS_DATA,
                                          std::make_unique<platform::ReplyRecord>(platform::ReplyRecord{"1.234 V\n"})));
    ASSERT_TRUE(platform::PostUserMessage(handle, WM_RECORD_DATA,
                                          std::make_unique<platform::ReplyRecord>(platform::ReplyRecord{"1.234\n"})));
    PumpFor(20);
    // OnMeasData released the waiting poller.
    EXPECT_TRUE(DisplayDoneEvent.load()->WaitFor(0));
    // Once the window is destroyed its handle is no longer a valid target, and the post below
    // reports false.
    dlg.reset();
    EXPECT_FALSE(platform::PostUserMessage(handle, WM_MEAS_DATA, std::make_unique<platform::ReplyRecord>()));
}

TEST_F(MainWindowTest, TimerTwoGivesTheStatisticsButtonBack) {
    CVoltaryxv1Dlg dlg;
    dlg.Controls().Enable(IDC_STATISTICS, false);
    // The timer behaves as a one-shot: its handler enables the button and stops the timer, as the
    // last check shows. The 10 ms interval keeps the test short, and the 2000 ms limit allows for
    // a slow machine.
    dlg.Timers().SetTimer(2, 10);
    EXPECT_TRUE(PumpUntil([&] { return dlg.Controls().IsEnabled(IDC_STATISTICS); }, 2000));
    EXPECT_FALSE(dlg.Timers().IsRunning(2));
}

TEST_F(MainWindowTest, ClosingTheWindowEndsItsModalRun) {
    CVoltaryxv1Dlg dlg;
    // exec() blocks, so the close has to be queued beforehand. Reaching the check after exec() is
    // itself part of the test, as a run that did not end would hang here.
    QTimer::singleShot(20, &dlg, [&] { dlg.close(); });
    dlg.exec();
    EXPECT_FALSE(dlg.isVisible());
}
