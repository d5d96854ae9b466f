// The busy cursor: in force for its scope and restored on every way out, the arrow while
// a box waits for the user, and shown by Control > Connect while the meter is queried
// but not while the user chooses in the dialog.
#include "platform/busy_cursor.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <stdexcept>

#include "app/app_test_support.h"
#include "app/main_window.h"

using app_test::App;
using app_test::Click;

namespace {

// The cursor shape in force, or -1 for none.
int Override() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c != nullptr ? c->shape() : -1;
}

}  // namespace

TEST(BusyCursor, ScopedOnEveryPathAndArrowWhileTheUserIsAsked) {
    App();
    ASSERT_EQ(Override(), -1);
    {
        const platform::NormalCursor idle;  // not busy: nothing to undo
        EXPECT_EQ(Override(), -1);
    }
    {
        const platform::BusyCursor busy;
        EXPECT_EQ(Override(), Qt::WaitCursor);
        {
            const platform::NormalCursor asking;
            EXPECT_EQ(Override(), Qt::ArrowCursor);
        }
        EXPECT_EQ(Override(), Qt::WaitCursor);
        { const platform::BusyCursor nested; }
        EXPECT_EQ(Override(), Qt::WaitCursor);
    }
    EXPECT_EQ(Override(), -1);
    try {
        const platform::BusyCursor busy;
        throw std::runtime_error("meter gone");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Override(), -1);
}

TEST(BusyCursor, ConnectShowsItWhileTheMeterIsQueriedOnly) {
    App();
    app_test::ResetProcessState();
    // No serial port at all: the COM warning comes from inside the connect sequence.
    visa::SetSerialDeviceDir(app_test::UniqueDir("no_ports"));
    std::vector<int> duringBoxes;
    platform::SetMessageBoxHook([&](const QString&) { duringBoxes.push_back(Override()); });
    int inDialog = 0;
    {
        CVoltaryxv1Dlg window;
        auto found = app_test::AnswerConnectionDialog([&](CMySelecConnecDlg& dlg) {
            inDialog = Override();
            Click(dlg, IDC_VIA_COM);
            Click(dlg, IDC_OK);
        });
        window.OnConnect();
        EXPECT_TRUE(*found);
        EXPECT_EQ(Override(), -1) << "the cursor was not restored";
        EXPECT_TRUE(StopAllPollersForTest(5000));
    }
    platform::SetMessageBoxHook({});
    EXPECT_EQ(inDialog, -1);
    ASSERT_EQ(duringBoxes.size(), 1u);
    EXPECT_EQ(duringBoxes[0], Qt::WaitCursor);
    app_test::ResetProcessState();
}
