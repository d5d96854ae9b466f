// Control > Connect: the connection dialog, the link, the model identification and the
// start of the pollers. Runs on the window's thread and blocks it while the meter answers.
#include <QString>

#include "acquire/pollers.h"
#include "common/codes.h"
#include "common/control_ids.h"
#include "common/shared_state.h"
#include "connect_rules.h"
#include "connection_dialog.h"
#include "control/dual_display.h"
#include "control/statistics_readouts.h"
#include "link/meter_link.h"
#include "link/visa_state.h"
#include "main_window.h"
#include "menu_state.h"
#include "platform/busy_cursor.h"
#include "platform/message_box.h"

namespace {

// What the connect sequence sends on each link. Classes 3 and 4 are told apart by commands
// the LAN link does not carry ("*ODN?", "int:answer"), so only 1 and 2 are decided there.
struct ConnectCommands {
    bool warnsOfFailedScan;  // the VISA scan's status is shown before the link is opened
    bool asksModelName;      // "*ODN?" first: it names the small models
    const char* identity;
    int highestClass;
    const char* measure;    // its reply tells whether the secondary display is on
    const char* secondary;  // its reply names the secondary function
};
constexpr PerLink<ConnectCommands> kConnectCommands{
    .visa = {.warnsOfFailedScan = true, .asksModelName = true, .identity = "*IDN?",
             .highestClass = model_class::Class3, .measure = "MEAS?", .secondary = "FUNC2?"},
    .lan = {.warnsOfFailedScan = false, .asksModelName = false, .identity = "*IDN?\n",
            .highestClass = model_class::Class2, .measure = "MEAS?\n", .secondary = "FUNC2?\n"},
};
constexpr int kQueryRepeats = 3;
constexpr int kRemoteRepeats = 2;

// Sets ModelClass from the identity reply; a reply that names no class leaves it as it was.
int SetModelClassFromIdentity(const std::string& idnReply, int highestClass) {
    const int found = connect_rules::IdentityClass(idnReply, highestClass);
    if (found != 0) ModelClass = found;
    return found;
}

// The scan found no meter on the chosen VISA variant; the sequence goes on all the same.
void WarnOfFailedScan(QWidget* window) {
    if (UsbScanStatus < 0 && UseSerial == 0) {
        platform::MessageBox(window, QStringLiteral("Please check whether the device is connected properly via USB "
                                                    "or if the parameters are set correctly!"));
    }
    if (SerialScanStatus < 0 && UseSerial == 1) {
        platform::MessageBox(window, QStringLiteral("Please check whether the device is connected properly via COM "
                                                    "or if the parameters are set correctly!"));
    }
}

// Opens the link, identifies the model class, puts the meter in remote mode and learns
// whether its secondary display is on and what it shows.
void Identify(const MeterLink& link, QWidget* window) {
    const ConnectCommands& commands = kConnectCommands.For(link);
    if (commands.warnsOfFailedScan) WarnOfFailedScan(window);
    link.Open();
    if (commands.asksModelName && connect_rules::IsSmallModel(link.QueryRepeated("*ODN?", kQueryRepeats))) {
        ModelClass = model_class::Small;
    } else if (SetModelClassFromIdentity(link.QueryRepeated(commands.identity, kQueryRepeats),
                                         commands.highestClass) == model_class::Class3) {
        link.Write("int:answer", ConnectState);
    }
    for (int i = 0; i < kRemoteRepeats; ++i) link.Write("SYStem:Remote", ConnectState);
    DualOn = static_cast<std::uint8_t>(connect_rules::DualCheck(link.QueryRepeated(commands.measure, kQueryRepeats)));
    SecondaryFunction = connect_rules::SecondaryFunctionFrom(link.QueryRepeated(commands.secondary, kQueryRepeats),
                                                             SecondaryFunction);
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
    // The meter may take seconds to answer; the window cannot repaint meanwhile.
    const platform::BusyCursor busy;

    if (const MeterLink* link = CurrentMeterLink()) Identify(*link, this);

    if (DualOn == 1) control::StartDualPoller(m_handle);
    const bool smallOrClass3 = ModelClass == model_class::Class3 || ModelClass == model_class::Small;
    m_controls.Enable(IDC_LIMITS, !smallOrClass3);
    ExportMenuDisabled = smallOrClass3 ? 0 : 1;
    ConnectMenuDisabled = 1;
    if (CurrentFunction == 0) StartPollThread(FunctionQuery, platform::kNoWindow);
    StartPollThread(MainPoller, m_handle);
}
