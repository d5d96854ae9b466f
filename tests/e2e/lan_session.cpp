/*
 * Puts a simulated meter on TCP, starts the program against it, and takes the connection dialog
 * from the menu to OK by clicks. StartLanSession has to come first, because OpenViaLan and
 * ConnectWithOk act on the session it opens.
 */
#include "lan_session.h"

#include "app/command_ids.h"
#include "app/connection_dialog_ids.h"

namespace e2e {

void LanDesktopTest::StartLanSession(const std::string& name, const std::vector<std::string>& options) {
    StartSession(name);
    if (!HaveSession()) return;
    // The meter is configured and listening before the program starts, so its first query finds it
    // ready.
    S().Meter().SetModelClass(1);
    S().Meter().SetNoise(0);
    S().Meter().SetSetPoint(1, kLanDcvVolts);
    S().Meter().StartTcp(3000);
    S().StartProgram(options);
}

XWindow LanDesktopTest::OpenViaLan() {
    S().ChooseMenu(ID_CONNECT);
    const XWindow dialog = S().X().WaitForWindow("Select Connection");
    // An empty window goes back for the caller to assert on.
    if (!dialog) return dialog;
    EXPECT_EQ(dialog.geometry.size(), S().Map().ConnectionSize());
    S().ClickIn(dialog, S().Map().ConnectionControl(IDC_VIA_LAN));
    return dialog;
}

void LanDesktopTest::ConnectWithOk(const XWindow& dialog) {
    S().ClickIn(dialog, S().Map().ConnectionControl(IDC_OK));
    EXPECT_TRUE(S().X().WaitUntilGone("Select Connection"));
    EXPECT_TRUE(S().Meter().WaitForCount("*IDN?", 3, 60000));
    EXPECT_TRUE(S().Meter().WaitForCount("MEAS1:SHOW?/r/n", 6, 60000));
    for (const sim::TranscriptEntry& e : S().Meter().Transcript()) EXPECT_EQ(e.transport, sim::Transport::Tcp);
}

}  // namespace e2e
