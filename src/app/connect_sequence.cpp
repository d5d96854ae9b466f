// Control > Connect: the connection dialog, the link, the model identification and the
// start of the pollers. Runs on the window's thread and blocks it while the meter answers.
#include <QString>

#include "acquire/pollers.h"
#include "common/shared_state.h"
#include "connect_rules.h"
#include "connection_dialog.h"
#include "control/dual_display.h"
#include "control/statistics_readouts.h"
#include "link/lan_link.h"
#include "link/visa_session.h"
#include "link/visa_state.h"
#include "main_window.h"
#include "menu_state.h"
#include "platform/message_box.h"

namespace {

constexpr int IDC_LIMITS = 1026;

// Sends command count times and keeps the last reply, as every connect query does.
template <typename Query>
std::string LastOf(Query query, const std::string& command, int count) {
    std::string reply;
    for (int i = 0; i < count; ++i) reply = query(command);
    return reply;
}

// Sets ModelClass from the identity reply; a reply that names no class leaves it as it was.
int SetModelClassFromIdentity(const std::string& idnReply, int highestClass) {
    const int found = connect_rules::IdentityClass(idnReply, highestClass);
    if (found != 0) ModelClass = found;
    return found;
}

void ConnectOverVisa(QWidget* window) {
    if (UsbScanStatus < 0 && UseSerial == 0) {
        platform::MessageBox(window, QStringLiteral("Please check whether the device is connected properly via USB "
                                                    "or if the parameters are set correctly!"));
    }
    if (SerialScanStatus < 0 && UseSerial == 1) {
        platform::MessageBox(window, QStringLiteral("Please check whether the device is connected properly via COM "
                                                    "or if the parameters are set correctly!"));
    }
    VisaReconnect();
    if (connect_rules::IsSmallModel(LastOf(VisaQuery, "*ODN?", 3))) {
        ModelClass = 4;
    } else if (SetModelClassFromIdentity(LastOf(VisaQuery, "*IDN?", 3), 3) == 3) {
        VisaWrite("int:answer", ConnectState);
    }
    for (int i = 0; i < 2; ++i) VisaWrite("SYStem:Remote", ConnectState);
    DualOn = static_cast<std::uint8_t>(connect_rules::DualCheck(LastOf(VisaQuery, "MEAS?", 3)));
    SecondaryFunction = connect_rules::SecondaryFunctionFrom(LastOf(VisaQuery, "FUNC2?", 3), SecondaryFunction);
}

// Classes 3 and 4 are told apart by commands this link does not carry, so only 1 and 2
// can be decided here.
void ConnectOverLan() {
    LanOpen();
    const std::string identity = LastOf(LanQuery, "*IDN?\n", 3);
    for (int i = 0; i < 2; ++i) LanSend("SYStem:Remote", ConnectState);
    SetModelClassFromIdentity(identity, 2);
    DualOn = static_cast<std::uint8_t>(connect_rules::DualCheck(LastOf(LanQuery, "MEAS?\n", 3)));
    SecondaryFunction = connect_rules::SecondaryFunctionFrom(LastOf(LanQuery, "FUNC2?\n", 3), SecondaryFunction);
}

}  // namespace

void CVoltaryxv1Dlg::OnConnect() {
    ConnectState = 1;
    LinkKind = 1;
    CreatePollEvents();
    StatisticsOn = 0;
    EnableStatisticsReadouts(m_controls, 0);
    {
        CMySelecConnecDlg dialog(this);
        dialog.exec();
        LinkKind = dialog.m_linkKind;
    }
    if (ConnectState == -1) return;

    if (LinkKind == 1) ConnectOverVisa(this);
    else if (LinkKind == 2) ConnectOverLan();

    if (DualOn == 1) control::StartDualPoller(m_handle);
    const bool smallOrClass3 = ModelClass == 3 || ModelClass == 4;
    m_controls.Enable(IDC_LIMITS, !smallOrClass3);
    ExportMenuDisabled = smallOrClass3 ? 0 : 1;
    ConnectMenuDisabled = 1;
    if (CurrentFunction == 0) StartPollThread(FunctionQuery, platform::kNoWindow);
    StartPollThread(MainPoller, m_handle);
}
