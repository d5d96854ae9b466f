// Control > Connect: the connection dialog, the link, the model identification and the
// start of the pollers. Runs on the window's thread and blocks it while the meter answers.
#include <QString>

#include "acquire/pollers.h"
#include "common/codes.h"
#include "common/control_ids.h"
#include "common/shared_state.h"
#include "connect/meter_identification.h"
#include "connection_dialog.h"
#include "control/dual_display.h"
#include "control/statistics_readouts.h"
#include "link/meter_link.h"
#include "link/visa_state.h"
#include "main_window.h"
#include "menu_state.h"
#include "platform/busy_cursor.h"
#include "platform/message_box.h"
#include "platform/modal.h"

namespace {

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
    if (ShowsScanWarning(link)) WarnOfFailedScan(window);
    IdentifyMeter(link);
}

}  // namespace

void CVoltaryxv1Dlg::OnConnect() {
    ConnectState = 1;
    LinkKind = link_kind::Visa;
    CreatePollEvents();
    StatisticsOn = 0;
    EnableStatisticsReadouts(m_controls, 0);
    {
        CMySelecConnecDlg dialog(this);
        platform::RunModal(dialog);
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
    if (CurrentFunction == function_code::None) StartPollThread(FunctionQuery, platform::kNoWindow);
    StartPollThread(MainPoller, m_handle);
}
