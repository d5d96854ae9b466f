// A person with a meter on USB: the dialog lists the meter the scan found (the simulated
// meter's usbtmc fixture, seen by the program where a real node would be), "Via USB" is
// the default, OK connects, and the front panel then talks to the meter over USB.
#include "app/command_ids.h"
#include "app/connection_dialog_ids.h"
#include "common/control_ids.h"
#include "desktop_session.h"

namespace e2e {
namespace {

class UsbConnect : public DesktopTest {
protected:
    static void SetUpTestSuite() {
        StartSession("usb");
        if (!HaveSession()) return;
        S().Meter().SetModelClass(2);
        const sim::Simulator::UsbFixture usb = S().Meter().StartUsb(S().Dir() + "/fixture");
        S().StartProgram({}, &usb);
    }
};

TEST_F(UsbConnect, TheScannedMeterConnectsWithOkAndAnswersItsFrontPanel) {
    if (!S().Main() && S().Program().WaitForExit(0) == kNoMountView)
        GTEST_SKIP() << "this machine cannot show the program a /sys and /dev of the fixture (no mount namespace)";
    ASSERT_TRUE(S().Main()) << "the main window did not show";
    S().ChooseMenu(ID_CONNECT);
    const XWindow dialog = S().X().WaitForWindow("Select Connection");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(S().Meter().WaitForCount("*IDN?", 1, 60000)) << "the scan did not ask the meter";
    S().ClickIn(dialog, S().Map().ConnectionControl(IDC_OK));
    EXPECT_TRUE(S().X().WaitUntilGone("Select Connection"));
    EXPECT_TRUE(S().Meter().WaitForCount("MEAS1:SHOW?", 6, 60000));
    S().ClickMain(IDC_ACV);
    EXPECT_TRUE(WaitFor([] { return S().Meter().State().function == 2; }));
    S().ClickMain(IDC_RUN_STOP);
    EXPECT_TRUE(WaitFor([] { return !S().Meter().State().running; }));
    for (const sim::TranscriptEntry& e : S().Meter().Transcript()) EXPECT_EQ(e.transport, sim::Transport::Usb);
}

}  // namespace
}  // namespace e2e
