// The Limits button, the two limit edits and the continuity threshold against the
// simulated meter: validation messages, corrected texts, nested change handling and the
// commands each change sends once the first limit report has armed the edits.
#include "control_fixture.h"

namespace {

using control_test::ConnectedWindow;
using control_test::Times;
using control_test::operator+;

const char* const kExceed = "High limit setting exceed the upper limit or lower limit!";
const char* const kHighError = "High limit setting error!";
const char* const kLowError = "Low limit setting error!";

std::vector<std::string> Upper(const char* value, int count) {
    return Times(std::string("CALCulate:LIMit:UPPer ") + value, count);
}
std::vector<std::string> Lower(const char* value, int count) {
    return Times(std::string("CALCulate:LIMit:LOWer ") + value, count);
}

bool LimitsButtonBack(ConnectedWindow& w) {
    return app_test::PumpUntil([&] { return w.Controls().IsEnabled(IDC_LIMITS); }, 5000);
}

// DCV on class 1, limits on and armed by the meter's first report.
class ArmedLimits : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w.connected);
        w.Click(IDC_DCV);
        w.TakeSent();
        w.Click(IDC_LIMITS);
        EXPECT_EQ(w.TakeSent(), Times("CALC:STAT OFF", 6));
        ASSERT_TRUE(app_test::PumpUntil([] { return LimitEditsArmed.load() == 1; }, 10000));
        w.TakeSent();
        w.boxes.texts.clear();
    }

    struct Change {
        int edit;
        const char* typed;
        std::vector<std::string> boxes;
        const char* low;  // the two edits afterwards (nullptr: the low edit as the report left it)
        const char* high;
        std::vector<std::string> sent;
    };
    void Expect(const Change& c) {
        SCOPED_TRACE(std::string("typed ") + c.typed);
        w.boxes.texts.clear();
        w.Type(c.edit, c.typed);
        EXPECT_EQ(w.boxes.texts, c.boxes);
        if (c.low != nullptr) EXPECT_EQ(w.Controls().GetText(IDC_LOW_LIMIT), c.low);
        EXPECT_EQ(w.Controls().GetText(IDC_HIGH_LIMIT), c.high);
        EXPECT_EQ(w.TakeSent(), c.sent);
    }

    ConnectedWindow w{sim::Transport::Usb, 1};
};

TEST_F(ArmedLimits, ChangesAreValidatedCorrectedAndSent) {
    EXPECT_EQ(w.Controls().GetText(IDC_SAMPLES_LABEL), "Low limit");
    EXPECT_EQ(w.Controls().GetText(IDC_REL_VALUE_LABEL), "High failures");
    EXPECT_EQ(w.Controls().GetText(IDC_RANGE_LABEL), "Low Limit");
    EXPECT_EQ(w.Controls().GetText(IDC_SPEED_LABEL), "High Limit");
    EXPECT_TRUE(w.Controls().IsVisible(IDC_LOW_LIMIT));
    EXPECT_FALSE(w.Controls().IsVisible(IDC_RANGE));
    EXPECT_FALSE(w.Controls().IsEnabled(IDC_SAMPLES));
    const Change changes[] = {
        // Over the DCV bound: corrected to it; the nested run for "1000" and the outer run
        // each send it.
        {IDC_HIGH_LIMIT, "1200", {kExceed}, nullptr, "1000", Upper("1000.000", 12)},
        {IDC_LOW_LIMIT, "5.000v", {}, "5.000v", "1000", Lower("5.000", 6)},
        // Below the low limit: low + 1 with the typed text's unit (none).
        {IDC_HIGH_LIMIT, "2", {kHighError}, "5.000v", "6.000", Upper("6.000", 12)},
        {IDC_HIGH_LIMIT, "5", {}, "5.000v", "5", Upper("5.000", 6)},
        {IDC_LOW_LIMIT, "8", {kLowError}, "4.000", "5", Lower("4.000", 12)},
        {IDC_LOW_LIMIT, "3v", {}, "3v", "5", Lower("3.000", 6)},
        // A low limit over the bound takes the high limit, and the edit shows it.
        {IDC_LOW_LIMIT, "1200v", {kExceed}, "5.000v", "5", Lower("5.000", 12)},
        // No number counts as 0.
        {IDC_HIGH_LIMIT, "abc", {kHighError}, "5.000v", "6.000", Upper("6.000", 12)},
        {IDC_HIGH_LIMIT, "inf", {kHighError}, "5.000v", "6.000", Upper("6.000", 12)},
        // Raised over the low limit, but not past the bound.
        {IDC_HIGH_LIMIT, "1000", {}, "5.000v", "1000", Upper("1000.000", 6)},
        {IDC_LOW_LIMIT, "999.5v", {}, "999.5v", "1000", Lower("999.500", 6)},
        {IDC_HIGH_LIMIT, "2", {kHighError}, "999.5v", "1000.000", Upper("1000.000", 12)},
    };
    for (const Change& c : changes) Expect(c);
    const sim::MeterState s = w.meter.State();
    EXPECT_DOUBLE_EQ(s.lowLimit, 999.5);
    EXPECT_DOUBLE_EQ(s.highLimit, 1000.0);
    EXPECT_EQ(w.meter.UnknownCount(), 0);
}

// A limit report handled while a box is open writes the edits; their handling must not
// start inside the handling that raised the box.
TEST_F(ArmedLimits, AMessageBoxDoesNotLetTheHandlingReenter) {
    int boxes = 0;
    platform::SetMessageBoxHook([&](const QString&) {
        if (++boxes == 1) w.Type(IDC_HIGH_LIMIT, "1300");
    });
    w.Type(IDC_HIGH_LIMIT, "1200");
    platform::SetMessageBoxHook({});
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(w.Controls().GetText(IDC_HIGH_LIMIT), "1000");
    EXPECT_EQ(w.TakeSent(), Upper("1000.000", 12));
}

// Texts left by another mode can pair up so that each correction calls for another; the
// handling still ends, and sends nothing over the bound.
TEST_F(ArmedLimits, AnUnsettledPairOfTextsEnds) {
    LimitsOn = 0;
    w.Type(IDC_LOW_LIMIT, "1200");
    LimitsOn = 1;
    w.Type(IDC_HIGH_LIMIT, "2");
    EXPECT_LE(w.boxes.texts.size(), 3u);  // one message a level
    for (const std::string& command : w.TakeSent()) {
        ASSERT_EQ(command.rfind("CALCulate:LIMit:UPPer ", 0), 0u) << command;
        EXPECT_LE(std::stod(command.substr(22)), 1000.0) << command;
    }
}

TEST(Limits, BeforeTheFirstReportChangesAreCheckedButNotSent) {
    ConnectedWindow w(sim::Transport::Usb, 2);
    ASSERT_TRUE(w.connected);
    w.Click(IDC_ACV);
    w.TakeSent();
    w.Click(IDC_LIMITS);
    EXPECT_EQ(w.Controls().GetText(IDC_LOW_LIMIT), "0.000v");
    EXPECT_EQ(w.Controls().GetText(IDC_HIGH_LIMIT), "0.000v");
    // No report handled yet: the window has not run its event loop since the press.
    w.Type(IDC_HIGH_LIMIT, "800");
    EXPECT_EQ(w.boxes.texts, (std::vector<std::string>{kExceed}));
    EXPECT_EQ(w.Controls().GetText(IDC_HIGH_LIMIT), "750");
    EXPECT_EQ(w.TakeSent(), Times("CALC:STAT OFF", 6));
    // The first report puts the meter's limits into both edits, then arms them.
    ASSERT_TRUE(app_test::PumpUntil([] { return LimitEditsArmed.load() == 1; }, 10000));
    const std::string report = w.meter.Execute("CALC:LIM:ALL?");
    EXPECT_EQ(w.Controls().GetText(IDC_LOW_LIMIT), report.substr(0, report.find(',')));
    EXPECT_EQ(w.Controls().GetText(IDC_SAMPLES), w.Controls().GetText(IDC_LOW_LIMIT));
    EXPECT_TRUE(w.TakeSent().empty());
    w.Type(IDC_HIGH_LIMIT, "2.5");
    EXPECT_EQ(w.TakeSent(), Upper("2.500", 6));
    EXPECT_DOUBLE_EQ(w.meter.State().highLimit, 2.5);

    // The second press switches limit testing off.
    ASSERT_TRUE(LimitsButtonBack(w));
    w.Click(IDC_LIMITS);
    EXPECT_EQ(LimitsOn.load(), 0);
    EXPECT_EQ(w.TakeSent(), Times("CALC:STAT OFF", 6) + Times("CALC:STAT OFF", 8));
    EXPECT_TRUE(app_test::PumpUntil([&] { return LivePollerCount() == 1; }, 10000)) << "the limit poller runs on";
    EXPECT_EQ(w.Controls().GetText(IDC_SAMPLES_LABEL), "Low limit");  // until Statistics renames them
    EXPECT_FALSE(w.Controls().IsVisible(IDC_LOW_LIMIT));
}

// The meter's stored limits, whatever their sign, are what the first report shows in the
// two edits: it writes one edit while the other still holds the start text, and no
// message may come of that, nor a corrected text, nor a command.
TEST(Limits, TheFirstReportShowsTheMetersOwnLimitsWithoutABox) {
    struct Stored {
        const char* low;
        const char* high;
    };
    for (const Stored stored : {Stored{"2.5", "7"}, Stored{"-7", "-2.5"}}) {
        const char* low = stored.low;
        const char* high = stored.high;
        SCOPED_TRACE(std::string(low) + " to " + high);
        ConnectedWindow w(sim::Transport::Usb, 1, [&](sim::Simulator& meter) {
            meter.Execute(std::string("CALCulate:LIMit:LOWer ") + low);
            meter.Execute(std::string("CALCulate:LIMit:UPPer ") + high);
        });
        ASSERT_TRUE(w.connected);
        w.Click(IDC_DCV);
        w.Click(IDC_LIMITS);
        w.TakeSent();
        ASSERT_TRUE(app_test::PumpUntil([] { return LimitEditsArmed.load() == 1; }, 10000));
        const std::string report = w.meter.Execute("CALC:LIM:ALL?");
        const std::size_t comma = report.find(',');
        EXPECT_EQ(w.Controls().GetText(IDC_LOW_LIMIT), report.substr(0, comma));
        EXPECT_EQ(w.Controls().GetText(IDC_HIGH_LIMIT),
                  report.substr(comma + 1, report.find(',', comma + 1) - comma - 1));
        EXPECT_TRUE(w.boxes.texts.empty()) << w.boxes.texts[0];
        EXPECT_TRUE(w.TakeSent().empty());
        EXPECT_DOUBLE_EQ(w.meter.State().lowLimit, std::stod(low));
        EXPECT_DOUBLE_EQ(w.meter.State().highLimit, std::stod(high));
    }
}

TEST(Limits, OnTheSmallMetersTheButtonOnlyDisablesItself) {
    ConnectedWindow w(sim::Transport::Usb, 4);
    ASSERT_TRUE(w.connected);
    w.window.OnLimits();
    EXPECT_FALSE(w.Controls().IsEnabled(IDC_LIMITS));
    EXPECT_EQ(LimitsOn.load(), 0);
    EXPECT_FALSE(w.Controls().IsVisible(IDC_LOW_LIMIT));
    EXPECT_TRUE(w.TakeSent().empty());
}

TEST(ContinuityThreshold, TheEditsTextBeforeItsOhmSignIsSent) {
    ConnectedWindow w(sim::Transport::Tcp, 1);
    ASSERT_TRUE(w.connected);
    w.Click(IDC_CONT);
    w.TakeSent();
    const std::string ohm = control_test::kOhm;
    w.Type(IDC_HIGH_LIMIT, "60" + ohm);
    EXPECT_EQ(w.TakeSent(), Times("CONT:THReshold 60", 6));
    EXPECT_DOUBLE_EQ(w.meter.State().contThreshold, 60.0);
    w.Type(IDC_HIGH_LIMIT, "75");
    EXPECT_EQ(w.TakeSent(), Times("CONT:THReshold 75", 6));
    // The low-limit edit's change sends the threshold too.
    w.Type(IDC_LOW_LIMIT, "x");
    EXPECT_EQ(w.TakeSent(), Times("CONT:THReshold 75", 6));
    // A text longer than the command buffer is cut, never inside a two-byte sign.
    const std::string prefix = "CONT:THReshold ";
    const std::string digits = "0." + std::string(511 - prefix.size() - 3, '0');
    w.Type(IDC_HIGH_LIMIT, digits + "\xA1\xE6" + "tail" + ohm);
    const std::vector<std::string> sent = w.TakeSent();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0], prefix + digits);
    EXPECT_DOUBLE_EQ(w.meter.State().contThreshold, 0.0);
    EXPECT_TRUE(w.boxes.texts.empty());
}

}  // namespace
