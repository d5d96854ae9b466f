// The record settings dialog on its own: modes, validation, the Enter key, timer 2.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "record/rec_set.h"
#include "record/rec_set_ids.h"
#include "support/message_box_recorder.h"
#include "support/qt_app.h"
#include "support/test_paths.h"

namespace {

// Drives the settings dialog with no recorder attached: a test clicks controls by id or types into
// the edits, then reads the outcome from the controls and from the dialog's public fields. Those
// fields hold the requests that Start, Enter and the interval timer raise or act on, so a test can
// set them directly too. Each test gets a fresh dialog, already reset for a recording whose folder
// is not expected to exist. Message boxes end up as texts in a recorder, where a test compares
// them or checks that there were none.
class RecSetTest : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is built, so App() comes first.
    void SetUp() override {
        test_support::App();
        dlg = std::make_unique<MyRecSet>();
        dlg->ResetForRecording("/nowhere/r.temp");
    }
    void Click(int id) { dlg->Controls().FindAs<QAbstractButton>(id)->click(); }
    // Order of the result: manual, automatic, default, configuration. {0, 1, 1, 0} therefore reads
    // as automatic mode with its default sub-mode.
    std::vector<int> Checks() {
        std::vector<int> c;
        for (int id : {IDC_REC_MANUAL, IDC_REC_AUTOMATIC, IDC_REC_DEFAULT, IDC_REC_CONFIGURATION})
            c.push_back(dlg->Controls().GetCheck(id));
        return c;
    }
    // Order of the result: record one, its count, start, points, intervals. The first two belong
    // to manual mode, the last two to the configuration sub-mode.
    std::vector<bool> Enabled() {
        std::vector<bool> e;
        for (int id : {IDC_REC_RECORD_ONE, IDC_REC_ONE_COUNT, IDC_REC_START, IDC_REC_POINTS, IDC_REC_INTERVALS})
            e.push_back(dlg->Controls().IsEnabled(id));
        return e;
    }

    // Declared before the dialog and so destroyed after it: the recorder is still there while the
    // dialog is torn down.
    test_support::MessageBoxRecorder boxes;
    std::unique_ptr<MyRecSet> dlg;
};

TEST_F(RecSetTest, ModesSetTheChecksAndControls) {
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->windowTitle(), "Record Setting");
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(dlg->Controls().GetText(IDC_REC_INTERVALS), "300");

    // Configuration is a sub-mode: automatic stays checked, and only the points and interval edits
    // are enabled in addition.
    Click(IDC_REC_CONFIGURATION);
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(dlg->m_sampleCount, 1);
    EXPECT_EQ(dlg->m_defaultSub, 0);

    Click(IDC_REC_AUTOMATIC);  // back to the default sub-mode
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(Enabled(), (std::vector<bool>{false, false, true, false, false}));
    // Each sub-mode has its own request flag, and Start raises only the one of the sub-mode shown.
    Click(IDC_REC_START);
    EXPECT_EQ(dlg->m_defaultAutoOn, 1);
    EXPECT_EQ(dlg->m_configAutoOn, 0);

    Click(IDC_REC_MANUAL);
    Click(IDC_REC_MANUAL);  // a second click keeps it checked
    EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(Enabled(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(dlg->m_autoMode, 0);
    EXPECT_EQ(dlg->m_defaultAutoOn, 1);  // a running recording goes on
    EXPECT_EQ(dlg->Controls().GetText(IDC_REC_ONE_COUNT), "0");
}

TEST_F(RecSetTest, ANewRecordingRunsInTheAutomaticModeItShows) {
    // An earlier recording was manual; Record > Save shows "Automatic Recording" again,
    // and that is the mode the next recording runs in: closing the window after Start
    // Record leaves the recording running (Record > Stop finishes it), renames nothing.
    Click(IDC_REC_MANUAL);
    dlg->ResetForRecording("/nowhere/r2.temp");
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(dlg->m_autoMode, 1);
    Click(IDC_REC_START);
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->m_manualClosed, 0);
    EXPECT_EQ(dlg->m_defaultAutoOn, 1);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(RecSetTest, ScreenshotOfBothModes) {
    // For a person to look at: build/<flavour>/screenshots/record_setting_*.png.
    const QString dir = QString::fromStdString(test_support::ScreenshotDir());
    Click(IDC_REC_CONFIGURATION);
    dlg->m_pointsEdit->setText("3");
    // Only the saving is checked, not the picture; save() returns false when the file cannot be
    // written.
    EXPECT_TRUE(dlg->grab().save(dir + "/record_setting_configuration.png"));
    Click(IDC_REC_MANUAL);
    Click(IDC_REC_DECIMAL_COMMA);
    EXPECT_TRUE(dlg->grab().save(dir + "/record_setting_manual.png"));
}

TEST_F(RecSetTest, StartRecordValidatesPointsAndInterval) {
    struct Case {
        const char* points;
        const char* interval;
        // Expected texts in the order shown: points are checked before the interval, and a bad
        // value in one does not skip the other.
        std::vector<std::string> messages;
        int wantPoints;
        int wantInterval;
    } cases[] = {
        {"3", "1000", {}, 3, 1000},
        {"2", "300", {}, 2, 300},
        {"0",
         "299",
         {"The number of points should be between 1 and 2147483647!",
          "The time interval should be greater than 300ms!"},
         1,
         300},
        {"-5", "500", {"The number of points should be between 1 and 2147483647!"}, 1, 500},
        {"abc",
         "",
         {"The number of points should be between 1 and 2147483647!",
          "The time interval should be greater than 300ms!"},
         1,
         300},
        {"12x", "400ms", {}, 12, 400},
    };
    for (const Case& c : cases) {
        // One recorder serves all rows, so texts of the row before must go first.
        boxes.texts.clear();
        Click(IDC_REC_CONFIGURATION);
        dlg->m_pointsEdit->setText(c.points);
        dlg->m_intervalEdit->setText(c.interval);
        Click(IDC_REC_START);
        EXPECT_EQ(boxes.texts, c.messages) << c.points << " " << c.interval;
        EXPECT_EQ(dlg->m_points, c.wantPoints) << c.points;
        EXPECT_EQ(dlg->m_intervals, c.wantInterval) << c.interval;
        // In the rows that expect 1 the typed points were refused, and the replacement must also
        // show in the edit. Text with leading digits is not refused: "12x" gives 12.
        if (c.wantPoints == 1) {
            EXPECT_EQ(dlg->Controls().GetText(IDC_REC_POINTS), "1");
        }
        // Refused input does not stop the start: with "0" and "299" the recording runs with 1
        // point at 300 ms.
        EXPECT_EQ(dlg->m_configAutoOn, 1);
        EXPECT_TRUE(dlg->Timers().IsRunning(kRecordIntervalTimer));
    }
}

TEST_F(RecSetTest, EnterRequestsOneRecordAndNeverCloses) {
    Click(IDC_REC_START);
    ASSERT_EQ(dlg->m_defaultAutoOn, 1);
    QTest::keyClick(dlg->m_intervalEdit, Qt::Key_Return);
    // Sent to the dialog itself, as the keypad's Enter, so both keys and both targets are covered.
    QTest::keyClick(dlg.get(), Qt::Key_Enter);
    EXPECT_TRUE(dlg->isVisible());
    // A flag, not a counter: two requests leave it at 1, while m_recordOneCount reaches 2.
    EXPECT_EQ(dlg->m_recordOnePending, 1);
    // Asking for one record ends the automatic run, which merely clicking Manual does not.
    EXPECT_EQ(dlg->m_defaultAutoOn, 0);
    EXPECT_EQ(dlg->m_recordOneCount, 2);
    EXPECT_EQ(dlg->Controls().GetText(IDC_REC_ONE_COUNT), "2");
}

TEST_F(RecSetTest, DecimalCommaSurvivesCloseAndReset) {
    Click(IDC_REC_DECIMAL_COMMA);
    EXPECT_EQ(dlg->m_decimalComma, 1);
    EXPECT_EQ(dlg->Controls().GetCheck(IDC_REC_DECIMAL_COMMA), 1);
    dlg->close();  // automatic mode: hidden, nothing renamed, no message
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->m_manualClosed, 0);
    // Neither a reset for another path nor a change of mode may touch the comma setting.
    dlg->ResetForRecording("/nowhere/s.temp");
    Click(IDC_REC_CONFIGURATION);
    EXPECT_EQ(dlg->m_decimalComma, 1);
    EXPECT_EQ(dlg->Controls().GetCheck(IDC_REC_DECIMAL_COMMA), 1);
    Click(IDC_REC_DECIMAL_COMMA);
    EXPECT_EQ(dlg->Controls().GetCheck(IDC_REC_DECIMAL_COMMA), 0);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(RecSetTest, ManualCloseWithoutAWorkingFileReportsTheRename) {
    Click(IDC_REC_MANUAL);
    dlg->close();
    // The close counts as manual even though the rename fails. Error 2 is ENOENT: there is no
    // /nowhere/r.temp to rename.
    EXPECT_EQ(dlg->m_manualClosed, 1);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Rename temp file failed (error=2). Close any program using the "
                                                    "file and try again."});
}

TEST_F(RecSetTest, IntervalTimerTicksWhileARequestIsSet) {
    // OnTimer is called by hand, so the test needs no waiting. With 2 points, sample count 1 still
    // ticks and 3 ends the run.
    dlg->m_points = 2;
    dlg->m_sampleCount = 1;
    dlg->OnTimer(kRecordIntervalTimer);
    EXPECT_EQ(dlg->m_tick, 0);  // no request
    dlg->m_configAutoOn = 1;
    dlg->OnTimer(kRecordIntervalTimer);
    EXPECT_EQ(dlg->m_tick, 1);
    // An interval too long to elapse during the test: the timer can only be found stopped because
    // OnTimer stopped it.
    dlg->Timers().SetTimer(kRecordIntervalTimer, 100000);
    dlg->m_sampleCount = 3;  // points + 1: the timer stops
    dlg->OnTimer(kRecordIntervalTimer);
    EXPECT_EQ(dlg->m_tick, 0);
    EXPECT_FALSE(dlg->Timers().IsRunning(kRecordIntervalTimer));
}

}  // namespace
