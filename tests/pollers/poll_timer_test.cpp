// Timers 2 and 3 give the Statistics and Limits buttons back after their 500 ms lock-out.
#include "acquire/poll_timer.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "common/control_ids.h"
#include "common/process_state.h"
#include "common/shared_state.h"

namespace {

using test_support::App;

// One row holds the timer id passed to the handler and the model class, then the state expected
// afterwards. The test starts with both buttons disabled and both timers running, so a false
// button flag or a true timer flag means that the handler left that part as it was.
struct TimerCase {
    int id;
    int modelClass;
    bool statisticsEnabled;
    bool limitsEnabled;
    bool timer2Running;
    bool timer3Running;
};

class PollTimer : public ::testing::TestWithParam<TimerCase> {};

TEST_P(PollTimer, EnablesTheButtonsAndStopsItsTimers) {
    App();
    const TimerCase& c = GetParam();
    ResetProcessStateForTest();
    ModelClass = c.modelClass;
    QWidget window;
    QPushButton limits(&window), statistics(&window);
    platform::ControlRegistry controls;
    controls.Add(IDC_LIMITS, &limits);
    controls.Add(IDC_STATISTICS, &statistics);
    controls.Enable(IDC_LIMITS, false);
    controls.Enable(IDC_STATISTICS, false);
    // The callback is empty, so a tick that did fire could not change the state under test.
    platform::WindowTimers timers(&window, [](int) {});
    // Long periods: the ticks are delivered by hand below.
    timers.SetTimer(2, 100000);
    timers.SetTimer(3, 100000);

    // With id 2, class 1 gets both buttons back, while class 3 gets Statistics alone, though both
    // timers stop. With id 3, timer 2 keeps running, and class 4 stops timer 3 without enabling
    // Limits.
    OnPollTimer(controls, timers, c.id);

    EXPECT_EQ(controls.IsEnabled(IDC_STATISTICS), c.statisticsEnabled);
    EXPECT_EQ(controls.IsEnabled(IDC_LIMITS), c.limitsEnabled);
    EXPECT_EQ(timers.IsRunning(2), c.timer2Running);
    EXPECT_EQ(timers.IsRunning(3), c.timer3Running);
}

INSTANTIATE_TEST_SUITE_P(Ids, PollTimer,
                         ::testing::Values(
                             // Timer 2 also performs the timer 3 action.
                             TimerCase{2, 1, true, true, false, false}, TimerCase{2, 3, true, false, false, false},
                             TimerCase{3, 2, false, true, true, false}, TimerCase{3, 4, false, false, true, false},
                             // Timer 1 is the recording's; others are not ours either.
                             TimerCase{1, 1, false, false, true, true}, TimerCase{7, 1, false, false, true, true}),
                         [](const auto& info) {
                             // Ids 2 and 3 each appear in two rows, so the class has to be part of
                             // the name: gtest rejects duplicates.
                             return "Id" + std::to_string(info.param.id) + "_Class" +
                                    std::to_string(info.param.modelClass);
                         });

}  // namespace
