// The one test reset reaches every subsystem: what each keeps for the process is back as
// at program start afterwards.
#include "common/process_state.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "acquire/display_state.h"
#include "acquire/display_text.h"
#include "acquire/pollers.h"
#include "app/menu_state.h"
#include "app_test_support.h"
#include "common/shared_state.h"
#include "link/lan_link.h"
#include "link/visa/visa_config.h"
#include "link/visa_state.h"
#include "platform/time_base.h"
#include "record/record_state.h"
#include "trend/trend_store.h"

namespace {

TEST(ProcessState, TheOneResetPutsEverySubsystemBackAsAtProgramStart) {
    app_test::App();
    const double startScale = platform::TimeScale();
    // What a connect, a poll and the connection dialog leave behind.
    LinkKind = link_kind::Lan;
    ModelClass = model_class::Small;
    CurrentFunction = function_code::Temp;
    ExportMenuDisabled = 0;
    ConnectMenuDisabled = 1;
    DualText = "1.0 V";
    BlinkCount = 7;
    SecondaryIndex = 2;
    CreatePollEvents();
    PausePolling = 1;
    SetFunctionName("VOLT");
    ASSERT_TRUE(SetLanAddress("127.0.0.2"));
    UsbCount = 3;
    ResourceChosen = 1;
    BaudIndex = 0;
    BaudChosen = 1;
    visa::SetDefaultIoTimeoutMs(5);
    platform::SetTimeScaleForTest(startScale == 1 ? 0.5 : 1);
    RecordActive = 1;
    SetDisplayTextCacheEnabled(false);  // as a benchmark of the direct drawing leaves it
    trend::AddMainReading("1.0", unit_code::V, function_code::Dcv, "DCV", false, false);
    ASSERT_FALSE(trend::Store().Main().Empty());

    EXPECT_TRUE(ResetProcessStateForTest());

    EXPECT_EQ(LinkKind, link_kind::None);
    EXPECT_EQ(ModelClass, model_class::Class2);
    EXPECT_EQ(CurrentFunction, function_code::None);
    EXPECT_EQ(ExportMenuDisabled, 1);
    EXPECT_EQ(ConnectMenuDisabled, 0);
    EXPECT_EQ(DualText, "");
    EXPECT_EQ(BlinkCount, 0);
    EXPECT_EQ(SecondaryIndex, 0);
    EXPECT_EQ(IoTokenEvent.load(), nullptr);
    EXPECT_EQ(DisplayDoneEvent.load(), nullptr);
    EXPECT_EQ(PausePolling, 0);
    EXPECT_EQ(GetFunctionName(), "");
    EXPECT_EQ(GetLanAddress(), kDefaultLanAddress);
    EXPECT_EQ(UsbCount, 0);
    EXPECT_EQ(ResourceChosen, -1);
    EXPECT_EQ(BaudIndex, serial_defaults::kBaudIndex);
    EXPECT_EQ(BaudChosen, 0);
    EXPECT_EQ(platform::TimeScale(), startScale);
    EXPECT_EQ(visa::DefaultIoTimeoutMs(), platform::ScaledMs(visa::kDefaultIoTimeoutMs));
    EXPECT_EQ(RecordActive, 0);
    EXPECT_TRUE(trend::Store().Main().Empty());
    // The display's text cache is on again: a text drawn again is kept.
    ClearDisplayTextCache();
    QImage frame(200, 60, QImage::Format_RGB32);
    frame.fill(Qt::black);
    QPainter painter(&frame);
    for (int i = 0; i < 3; ++i) DrawDisplayText(painter, 0, 0, "1.0", {40, 20}, Qt::white);
    EXPECT_GT(DisplayTextCacheBytes(), 0u);
    ClearDisplayTextCache();
}

}  // namespace
