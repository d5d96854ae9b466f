/*
 * Checks how raw meter replies become the text in the readout boxes, in two layers. The first
 * tests call the text functions directly. Their result depends on process-wide state (LinkKind,
 * ModelClass, CurrentFunction) as well as on the argument, so each test resets that state and then
 * sets what it needs. The ReadoutHandlers tests send records through AcquisitionHandlers into a
 * registry of edits and read the boxes back. They also cover the switches that decide whether a
 * record is shown and the event that lets the dual poller go on.
 */
#include "acquire/readouts.h"

#include <gtest/gtest.h>

#include "acquire/acquisition_handlers.h"
#include "acquire/poll_messages.h"
#include "acquire/pollers.h"
#include "acquire_test_support.h"

using namespace acquire_test;

namespace {

TEST(StatisticsReadout, LineEndsAreCutPerLinkAndClass) {
    struct Case {
        int link, modelClass;
        std::string reply, shown;
    };
    const Case cases[] = {
        {1, 3, "1.234E-03\r\n", "1.234E-03V"},  // classes 3 and 4 lose both line-end bytes
        {1, 4, "1.234E-03\r\n", "1.234E-03V"},
        {1, 1, "1.234E-03\r\n", "1.234E-03\rV"},  // the others only the line feed
        {1, 2, "-1.234E-03\n", "-1.234E-03V"},
        {1, 3, "\n1.0\r", "\n1.0V"},  // a line end at the start is left in place
        {1, 3, "\r1.0\n", "\r1.0V"},
        {2, 3, "1.0\r\n", "1.0\r\nV"},  // LAN replies arrive cut and are not touched
        {1, 1, "", "V"},
    };
    for (const Case& c : cases) {
        ResetProcessStateForTest();
        LinkKind = c.link;
        ModelClass = c.modelClass;
        CurrentFunction = function_code::Dcv;
        // The unit is appended after the cut, so whatever the cut leaves stays in front of it:
        // class 1 turns "1.234E-03\r\n" into "1.234E-03\r" and then adds "V". An empty reply still
        // shows the bare unit.
        EXPECT_EQ(StatisticsReadout(c.reply), c.shown) << c.link << "/" << c.modelClass;
    }
}

TEST(StatisticsReadout, UnitFollowsTheFunction) {
    // Functions 9 and 0 add no unit, so the number is shown as it came. The LAN link below keeps
    // line-end cutting out of this table.
    const std::pair<int, std::string> units[] = {{1, "V"},  {2, "V"}, {3, "A"}, {4, "A"},  {5, "Hz"}, {6, "s"},
                                                 {7, kOhm}, {8, "S"}, {9, ""},  {10, "F"}, {11, "K"}, {0, ""}};
    for (const auto& [function, unit] : units) {
        ResetProcessStateForTest();
        LinkKind = link_kind::Lan;
        CurrentFunction = function;
        EXPECT_EQ(StatisticsReadout("-1.234E-03"), "-1.234E-03" + unit) << function;
    }
}

TEST(SamplesReadout, VisaReplyIsCutAtItsLineFeed) {
    ResetProcessStateForTest();
    LinkKind = link_kind::Visa;
    EXPECT_EQ(SamplesReadout("42\n"), "42");
    EXPECT_EQ(SamplesReadout("42"), "42");
    // The cut is at the first line feed wherever it stands, so a leading one leaves nothing.
    // StatisticsReadout differs: it keeps a line end at the start.
    EXPECT_EQ(SamplesReadout("\n42"), "");
    LinkKind = link_kind::Lan;
    EXPECT_EQ(SamplesReadout("42\n"), "42\n");
}

TEST(SplitLimitReport, FiveFieldsFewerAndNone) {
    ResetProcessStateForTest();
    LinkKind = link_kind::Visa;
    using F = std::array<std::string, 5>;
    EXPECT_EQ(SplitLimitReport("1.0$,2.0K$,PASS,3,4\n").fields, (F{"1.0" + kOhm, "2.0K" + kOhm, "PASS", "3", "4"}));
    // Text after the last comma used goes to the last field, not to the next free one: "a,b" fills
    // the first and fifth and leaves the three between empty. For the same reason a text without
    // commas lands whole in the fifth.
    EXPECT_EQ(SplitLimitReport("a,b").fields, (F{"a", "", "", "", "b"}));
    EXPECT_EQ(SplitLimitReport("whole\n").fields, (F{"", "", "", "", "whole"}));
    EXPECT_EQ(SplitLimitReport("").fields, (F{"", "", "", "", ""}));
    // At most four commas split the text; a fifth stays inside the last field.
    EXPECT_EQ(SplitLimitReport("a,b,c,d,e,f").fields, (F{"a", "b", "c", "d", "e,f"}));
    LinkKind = link_kind::Lan;
    EXPECT_EQ(SplitLimitReport("a,b,c,d,e\n").fields.back(), "e\n");
}

class ReadoutHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessStateForTest();
        // With this setup a statistics reply loses its line feed and gains "V"; the expected box
        // texts below rest on that.
        LinkKind = link_kind::Visa;
        ModelClass = model_class::Class1;
        CurrentFunction = function_code::Dcv;
    }
    std::string Box(int id) const { return edits_.registry.GetText(id); }

    // Must stay declared before handlers_, whose initializer uses its registry: members are built
    // in declaration order.
    ReadoutEdits edits_;
    AcquisitionHandlers handlers_{edits_.registry, nullptr};
};

TEST_F(ReadoutHandlers, StatisticsGoToTheirBoxesOnlyWhileStatisticsAreOn) {
    StatisticsOn = 1;
    EXPECT_EQ(handlers_.Dispatch(WM_SAMPLES_DATA, Record("17\n")), true);
    handlers_.Dispatch(WM_MIN_DATA, Record("-1.0\n"));
    handlers_.Dispatch(WM_MAX_DATA, Record("2.0\n"));
    handlers_.Dispatch(WM_AVER_DATA, Record("0.5\n"));
    EXPECT_EQ(Box(IDC_SAMPLES), "17");
    EXPECT_EQ(Box(IDC_MIN), "-1.0V");
    EXPECT_EQ(Box(IDC_MAX), "2.0V");
    EXPECT_EQ(Box(IDC_AVER), "0.5V");

    StatisticsOn = 0;  // late messages after Statistics went off
    // The handlers still return 1 when they ignore a record, so the unchanged boxes are the only
    // sign that it was dropped.
    EXPECT_EQ(handlers_.OnSamplesData(Record("99\n")), 1);
    EXPECT_EQ(handlers_.OnMinData(Record("9\n")), 1);
    handlers_.OnMaxData(Record("9\n"));
    handlers_.OnAverData(Record("9\n"));
    EXPECT_EQ(Box(IDC_SAMPLES), "17");
    EXPECT_EQ(Box(IDC_MIN), "-1.0V");
    EXPECT_EQ(Box(IDC_MAX), "2.0V");
    EXPECT_EQ(Box(IDC_AVER), "0.5V");
}

TEST_F(ReadoutHandlers, FirstLimitReportAfterArmingFillsTheLimitEdits) {
    LimitsOn = 1;
    EXPECT_EQ(handlers_.Dispatch(WM_LIMIT_DATA, Record("1.0$,2.0$,PASS,3,4\n")), true);
    // The fields do not follow the order of the box names: first to samples, second to average,
    // third to minimum, fourth to maximum, fifth to the relative value. The first two are also
    // copied to the low and high limit edits while LimitEditsArmed is still 0.
    EXPECT_EQ(Box(IDC_SAMPLES), "1.0" + kOhm);
    EXPECT_EQ(Box(IDC_AVER), "2.0" + kOhm);
    EXPECT_EQ(Box(IDC_MIN), "PASS");
    EXPECT_EQ(Box(IDC_MAX), "3");
    EXPECT_EQ(Box(IDC_REL_VALUE), "4");
    EXPECT_EQ(Box(IDC_LOW_LIMIT), "1.0" + kOhm);
    EXPECT_EQ(Box(IDC_HIGH_LIMIT), "2.0" + kOhm);
    EXPECT_EQ(LimitEditsArmed, 1);

    handlers_.OnLimitData(Record("5,6,FAIL,7,8\n"));
    EXPECT_EQ(Box(IDC_SAMPLES), "5");
    EXPECT_EQ(Box(IDC_REL_VALUE), "8");
    EXPECT_EQ(Box(IDC_LOW_LIMIT), "1.0" + kOhm);  // armed: the user's edits are left alone
    EXPECT_EQ(Box(IDC_HIGH_LIMIT), "2.0" + kOhm);

    handlers_.OnLimitData(Record(""));  // an empty report empties the five boxes
    for (int id : {IDC_SAMPLES, IDC_MAX, IDC_MIN, IDC_AVER, IDC_REL_VALUE}) EXPECT_EQ(Box(id), "") << id;
}

// LimitsOn is not set here; the test relies on the reset in SetUp leaving it off. Arming does not
// depend on that switch.
TEST_F(ReadoutHandlers, LimitReportWhileLimitsAreOffWritesNothingButArms) {
    edits_.registry.SetText(IDC_SAMPLES, "kept");
    EXPECT_EQ(handlers_.OnLimitData(Record("1,2,PASS,3,4\n")), 1);
    EXPECT_EQ(Box(IDC_SAMPLES), "kept");
    EXPECT_EQ(Box(IDC_LOW_LIMIT), "");
    EXPECT_EQ(LimitEditsArmed, 1);
}

TEST_F(ReadoutHandlers, DualReplyIsStoredConvertedOnceAndReleasesThePoller) {
    DisplayDoneEvent = new platform::AutoResetEvent(false);  // kept alive, as the pollers' events are
    ModelClass = model_class::Small;
    EXPECT_EQ(handlers_.Dispatch(WM_DUAL_DATA, Record("1.0 \xCE\xA9\n")), true);  // UTF-8 ohm over VISA
    EXPECT_EQ(DualText, "1.0 " + kOhm + "\n");                                    // no line-end cut
    // Waiting on an auto-reset event consumes its signal, so each of these zero-timeout waits
    // proves that the record just before it set the event again.
    EXPECT_TRUE(DisplayDoneEvent.load()->WaitFor(0));
    LinkKind = link_kind::Lan;
    handlers_.OnDualData(Record("2.0 \xA6\xB8"));
    EXPECT_EQ(DualText, "2.0 " + kOhm);
    EXPECT_TRUE(DisplayDoneEvent.load()->WaitFor(0));
    // A null record stores an empty text and still signals, so the waiting poller is not held up.
    handlers_.OnDualData(nullptr);
    EXPECT_EQ(DualText, "");
    EXPECT_TRUE(DisplayDoneEvent.load()->WaitFor(0));
}

TEST_F(ReadoutHandlers, OtherMessagesAreNotHandledHere) {
    EXPECT_FALSE(handlers_.Dispatch(WM_RECORD_DATA, Record("x")));
    EXPECT_FALSE(handlers_.Dispatch(platform::WM_USER + 6, Record("x")));
}

}  // namespace
