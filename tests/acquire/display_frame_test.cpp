// OnMeasData end to end on the window's side: reply in, frame on the display control out.
#include <gtest/gtest.h>

#include <QImage>

#include "acquire/acquisition_handlers.h"
#include "acquire/display_control.h"
#include "acquire/display_frame.h"
#include "acquire/handler_exit.h"
#include "acquire/poll_messages.h"
#include "acquire/pollers.h"
#include "acquire_test_support.h"

using namespace acquire_test;

namespace {

using namespace display_colours;

// Regions of the frame (the control's top-left 574 x 244 pixels).
const QRect kSingleValue(0, 40, 520, 160);
const QRect kSingleUnit(520, 170, 54, 40);
const QRect kName(100, 10, 200, 32);
const QRect kStatusText(28, 8, 70, 30);
const QPoint kDotCentre(17, 22);
const QRect kDualMainUnit(520, 100, 54, 40);
const QRect kDualMathUnit(520, 170, 54, 40);
const QRect kLabel(10, 160, 125, 32);
const QRect kSecondaryValue(140, 160, 370, 70);
const QRect kSecondaryUnit(523, 180, 51, 35);

int Count(const QImage& image, const QRect& r, const QColor& c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += image.pixelColor(x, y) == c;
    return n;
}

// Pixels of r that differ clearly (glyph edges may come out a shade apart between runs).
int Differing(const QImage& a, const QImage& b, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 16;
    return n;
}

// Leftmost column and top row holding colour c in r; (-1, -1) when there is none.
QPoint FirstInk(const QImage& image, const QRect& r, const QColor& c) {
    QPoint first(-1, -1);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            if (image.pixelColor(x, y) != c) continue;
            if (first.x() < 0 || x < first.x()) first.setX(x);
            if (first.y() < 0 || y < first.y()) first.setY(y);
        }
    return first;
}

class DisplayFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ResetProcessStateForTest();
        SetFunctionName("");
        LinkKind = link_kind::Visa;
        CurrentFunction = function_code::Dcv;
        static platform::AutoResetEvent done(false);
        DisplayDoneEvent = &done;
        done.WaitFor(0);
    }
    void TearDown() override { DisplayDoneEvent = nullptr; }

    // Sends one reply and returns the frame shown; checks the handshake on the way.
    QImage Draw(const std::string& reply) {
        EXPECT_TRUE(handlers_.Dispatch(WM_MEAS_DATA, Record(reply)));
        EXPECT_TRUE(DisplayDoneEvent.load()->WaitFor(0)) << "no DisplayDoneEvent for " << reply;
        return display_.Shown().copy();
    }

    ReadoutEdits edits_;
    DisplayControl display_;
    AcquisitionHandlers handlers_{edits_.registry, &display_};
};

TEST_F(DisplayFrameTest, PlainReadingShowsValueUnitNameAndStatus) {
    const QImage f = Draw("-12.034 mV\n");
    EXPECT_GT(Count(f, kSingleValue, kYellow), 500);
    EXPECT_GT(Count(f, kSingleUnit, kYellow), 20);
    EXPECT_GT(Count(f, kName, kWhite), 20);
    EXPECT_GT(Count(f, kStatusText, kGreen), 20);
    EXPECT_EQ(f.pixelColor(kDotCentre), kGreen);
    // The frame is copied to the top-left corner; the 6-pixel strips keep the bitmap colour.
    EXPECT_EQ(f.pixelColor(0, 0), kBlack);
    EXPECT_EQ(f.pixelColor(573, 243), kBlack);
    EXPECT_EQ(f.pixelColor(574, 100), QColor(8, 8, 8));
    EXPECT_EQ(f.pixelColor(100, 244), QColor(8, 8, 8));
}

TEST_F(DisplayFrameTest, FramesShowTheDigitsThatWereSent) {
    const QImage a = Draw("-12.034 mV\n");
    const QImage b = Draw("-12.038 mV\n");
    const QImage c = Draw("-12.034 mV\n");
    EXPECT_GT(Differing(a, b, kSingleValue), 100);
    EXPECT_EQ(Differing(a, c, kSingleValue), 0);
    EXPECT_EQ(Differing(a, b, kSingleUnit), 0);
    EXPECT_GT(Differing(Draw("1.0 mA"), a, kSingleUnit), 20);
}

// Frames are drawn in the control's own pixels: each covers all of the last, and an image
// taken from the control before keeps what it showed.
TEST_F(DisplayFrameTest, EachFrameReplacesTheLastWhole) {
    const QImage single = Draw("-12.034 mV\n");
    const QImage taken = display_.Shown();  // shares the control's pixels
    DualOn = 1;
    DualText = "12.345 mA\n";
    const QImage dual = Draw("OVERLOAD V\n");
    EXPECT_TRUE(taken == single);
    EXPECT_FALSE(dual == single);
    DualOn = 0;
    EXPECT_TRUE(Draw("-12.034 mV\n") == single);
}

TEST_F(DisplayFrameTest, NoUnitAndExponentReadings) {
    QImage f = Draw("1.234\n");
    EXPECT_GT(Count(f, kSingleValue, kYellow), 500);
    EXPECT_EQ(Count(f, kSingleUnit, kYellow), 0);

    f = Draw("9.9E+37 V\n");  // the unit and the name, but no value
    EXPECT_EQ(Count(f, kSingleValue, kYellow), 0);
    EXPECT_GT(Count(f, kSingleUnit, kYellow), 20);
    EXPECT_GT(Count(f, kName, kWhite), 20);
}

TEST_F(DisplayFrameTest, WordsAreDrawnAtTheirOwnPlaces) {
    struct Case {
        bool dual;
        std::string reply;
        QPoint at;
    };
    const Case cases[] = {{false, "0.5", {40, 60}},   {false, "overload", {50, 60}}, {false, "OPEN", {100, 60}},
                          {false, "open", {100, 60}}, {true, "0.5", {100, 50}},      {true, "overload", {100, 50}},
                          {true, "OPEN", {150, 60}},  {true, "Open", {150, 60}}};
    for (const Case& c : cases) {
        DualOn = c.dual ? 1 : 0;
        const QPoint ink = FirstInk(Draw(c.reply), QRect(0, 40, 520, 110), kYellow);
        // The cell starts at the given point; the glyphs start a few pixels in.
        EXPECT_GE(ink.x(), c.at.x()) << c.reply;
        EXPECT_LT(ink.x(), c.at.x() + 16) << c.reply;
        EXPECT_GE(ink.y(), c.at.y()) << c.reply;
        EXPECT_LT(ink.y(), c.at.y() + 50) << c.reply;  // below the cell top by the leading and the letter height
    }
}

TEST_F(DisplayFrameTest, DotBlinksOnEveryTenthTriggerFrameAndStopIsRed) {
    for (int frame = 1; frame <= 11; ++frame) {
        const QImage f = Draw("1.0 V");
        EXPECT_EQ(f.pixelColor(kDotCentre), frame == 10 ? kBlack : kGreen) << frame;
    }
    TriggerOn = 0;
    for (int frame = 0; frame < 3; ++frame) {
        const QImage f = Draw("1.0 V");
        EXPECT_EQ(f.pixelColor(kDotCentre), kRed);
        EXPECT_GT(Count(f, kStatusText, kRed), 20);
        EXPECT_EQ(Count(f, kStatusText, kGreen), 0);
    }
    EXPECT_EQ(BlinkCount, 9);
    TriggerOn = 1;  // the first Trigger frame after Stop blinks
    EXPECT_EQ(Draw("1.0 V").pixelColor(kDotCentre), kBlack);
    EXPECT_EQ(Draw("1.0 V").pixelColor(kDotCentre), kGreen);
}

TEST_F(DisplayFrameTest, DualLayoutShowsTheSecondaryReadingBelowTheSeparator) {
    DualOn = 1;
    SecondaryIndex = 1;  // DCV beside DCI
    DualText = "12.345 mA\n";
    QImage f = Draw("1.0001 V\n");
    for (int x : {5, 300, 573}) EXPECT_EQ(f.pixelColor(x, 150), kWhite) << x;
    EXPECT_NE(f.pixelColor(4, 150), kWhite);
    EXPECT_NE(f.pixelColor(300, 149), kWhite);
    EXPECT_GT(Count(f, kDualMainUnit, kYellow), 20);
    EXPECT_EQ(Count(f, kDualMathUnit, kYellow), 0);
    EXPECT_GT(Count(f, kLabel, kWhite), 20);
    EXPECT_GT(Count(f, kSecondaryValue, kWhite), 200);
    EXPECT_GT(Count(f, kSecondaryUnit, kWhite), 20);
    EXPECT_EQ(DualText, "12.345 ");

    // A second frame without a new secondary reply finds no unit left to draw.
    f = Draw("1.0001 V\n");
    EXPECT_GT(Count(f, kSecondaryValue, kWhite), 200);
    EXPECT_EQ(Count(f, kSecondaryUnit, kWhite), 0);
}

TEST_F(DisplayFrameTest, DualMathUnitsAndExponentSecondary) {
    DualOn = 1;
    DualText = "1.0E+03 V\n";
    QImage f = Draw("-3.2 dBm");
    EXPECT_GT(Count(f, kDualMathUnit, kYellow), 20);
    EXPECT_EQ(Count(f, kDualMainUnit, kYellow), 0);
    EXPECT_EQ(Count(f, kSecondaryValue, kWhite), 0);  // exponent form: not drawn
    EXPECT_GT(Count(f, kSecondaryUnit, kWhite), 20);  // its unit still is

    DualText = "overload\n";
    f = Draw("-3.2 dB");
    EXPECT_GT(Count(f, kSecondaryValue, kWhite), 200);
}

TEST_F(DisplayFrameTest, SecondaryLabelDependsOnTheModelClass) {
    DualOn = 1;
    SecondaryIndex = 0;
    ModelClass = model_class::Class3;  // DCV offers no secondary function on classes 3 and 4
    EXPECT_EQ(Count(Draw("1.0 V"), kLabel, kWhite), 0);
    CurrentFunction = function_code::Acv;  // ACV: "Freq"
    EXPECT_GT(Count(Draw("1.0 V"), kLabel, kWhite), 20);
    SecondaryIndex = 1;
    EXPECT_EQ(Count(Draw("1.0 V"), kLabel, kWhite), 0);
}

TEST_F(DisplayFrameTest, UnknownFunctionIsIdentifiedFromTheMeterName) {
    CurrentFunction = function_code::None;
    EXPECT_EQ(Count(Draw("1.0 V"), kName, kWhite), 0);  // no name known yet
    SetFunctionName("\"CONT\"\n");                      // continuity is never identified
    EXPECT_EQ(Count(Draw("1.0 V"), kName, kWhite), 0);
    EXPECT_EQ(CurrentFunction, function_code::None);
    SetFunctionName("\"VOLT AC\"\n");
    DualOn = 1;
    SecondaryFunction = function_code::Freq;
    const QImage f = Draw("1.0 V");
    EXPECT_EQ(CurrentFunction, function_code::Acv);
    EXPECT_EQ(SecondaryIndex, 3);
    EXPECT_GT(Count(f, kName, kWhite), 20);
    EXPECT_GT(Count(f, kLabel, kWhite), 20);  // "Freq"
}

TEST_F(DisplayFrameTest, PollerIsReleasedOnEveryPath) {
    for (const std::string& reply : {std::string(), std::string("\n"), std::string("\xFF\xFE\x81", 3),
                                     std::string("1.0\0V", 5), std::string(100000, 'E'), std::string("$$$###&&&")}) {
        for (int dual : {0, 1}) {
            DualOn = dual;
            DualText = reply;
            Draw(reply);
        }
    }
    EXPECT_EQ(handlers_.OnMeasData(nullptr), 1);
    EXPECT_TRUE(DisplayDoneEvent.load()->WaitFor(0));

    // No display to draw on, or one too small for a frame: the poller still goes on.
    AcquisitionHandlers headless(edits_.registry, nullptr);
    EXPECT_EQ(headless.OnMeasData(Record("1.0 V")), 1);
    EXPECT_TRUE(DisplayDoneEvent.load()->WaitFor(0));
    DisplayControl tiny;
    tiny.setFixedSize(4, 4);
    AcquisitionHandlers small(edits_.registry, &tiny);
    EXPECT_EQ(small.OnMeasData(Record("1.0 V")), 1);
    EXPECT_TRUE(DisplayDoneEvent.load()->WaitFor(0));

    // Before the first connect there is no event to set.
    DisplayDoneEvent = nullptr;
    EXPECT_EQ(handlers_.OnMeasData(Record("1.0 V")), 1);
    EXPECT_EQ(handlers_.OnDualData(Record("1.0 V")), 1);
}

TEST(HandlerExit, AThrowingHandlerStillReleasesItsRecordAndThePoller) {
    platform::AutoResetEvent done(false);
    DisplayDoneEvent = &done;
    platform::ReplyRecordPtr record = Record("1.0 V");
    try {
        HandlerExit exit(record, true);
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(record, nullptr);
    EXPECT_TRUE(done.WaitFor(0));
    DisplayDoneEvent = nullptr;
}

}  // namespace
