/*
 * Builds the dialog from a table of controls and turns each click or selection into writes to the
 * shared link selection, so most choices are stored before OK is pressed. The constructor creates
 * the controls, wires them and then applies the USB state, scanning for meters if ConnectState is
 * 1. Each radio handler sets the link kind and enables only its own inputs; the COM one also scans
 * and refills its lists. OK and Cancel differ in ConnectState, and Cancel leaves the other
 * selections as they are.
 */
#include "connection_dialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <atomic>
#include <iterator>

#include "common/shared_state.h"
#include "connect/connect_rules.h"
#include "connection_dialog_ids.h"
#include "dialog_defaults.h"
#include "ip_address_control.h"
#include "link/lan_link.h"
#include "link/visa_session.h"
#include "link/visa_state.h"
#include "platform/busy_cursor.h"
#include "scan_problem_report.h"
#include "widgets/dialog_layout.h"

namespace {

// 宋体 12 point: 16-pixel characters, 8 wide, so a dialog unit is 2 pixels each way.
constexpr DialogUnits kUnits{2.0, 2.0};
// Both sizes are in dialog units; at 2 pixels a unit the dialog is 460 by 410 pixels.
constexpr int kWidth = 230;
constexpr int kHeight = 205;

using K = ControlKind;
// Positions and sizes are in dialog units too. The Via COM radio has no text of its own: two
// labels beside it carry the caption in two lines, so the accessible name is given separately.
const ControlSpec kControls[] = {
    {IDC_VIA_USB, K::AutoRadio, 36, 21, 48, 10, "Via USB "},
    {IDC_USB_LIST, K::EditCombo, 104, 20, 85, 30, nullptr, "USB meter"},
    {IDC_VIA_LAN, K::AutoRadio, 36, 43, 40, 10, "Via LAN"},
    {IDC_ADDRESS, K::IpAddress, 104, 42, 85, 12, nullptr, "IP address"},
    {IDC_STATIC, K::Label, 45, 63, 31, 8, "Via COM"},
    {IDC_VIA_COM, K::Radio, 36, 69, 8, 8, nullptr, "Via COM"},
    {IDC_STATIC, K::Label, 45, 76, 31, 8, "USB COM"},
    {IDC_COM_LIST, K::EditCombo, 104, 65, 85, 30, nullptr, "COM port"},
    {IDC_STATIC, K::Label, 56, 101, 17, 8, "baud"},
    {IDC_BAUD, K::EditCombo, 40, 113, 48, 30, nullptr, "baud"},
    {IDC_STATIC, K::Label, 132, 101, 37, 8, "data_bits"},
    {IDC_DATA_BITS, K::EditCombo, 125, 113, 48, 30, nullptr, "data_bits"},
    {IDC_STATIC, K::Label, 52, 131, 25, 8, "parity"},
    {IDC_PARITY, K::EditCombo, 40, 146, 48, 30, nullptr, "parity"},
    {IDC_STATIC, K::Label, 131, 131, 37, 8, "stop_bits"},
    {IDC_STOP_BITS, K::EditCombo, 125, 146, 48, 30, nullptr, "stop_bits"},
    {IDC_OK, K::XPButton, 50, 171, 30, 13, "OK"},
    {IDC_CANCEL, K::XPButton, 132, 171, 30, 13, "Cancel"},
};

// A serial line parameter: its list, the table it is filled from, the entry selected when
// the COM choice fills it, and the index and flag the VISA layer reads.
struct LineParameter {
    int comboId;
    const SerialParamEntry* table;
    std::size_t entries;
    int defaultPosition;
    // References, so the handlers can set the shared variables through a const table entry.
    std::atomic<int>& index;
    std::atomic<int>& chosen;
};

// The handlers loop over this table, but a new row also needs a combo in kControls and a place in
// OnInitDialog's own list of disabled controls.
const LineParameter kLineParameters[] = {
    {IDC_BAUD, BaudTable, std::size(BaudTable), serial_defaults::kBaudIndex, BaudIndex, BaudChosen},
    {IDC_DATA_BITS, DataBitsTable, std::size(DataBitsTable), serial_defaults::kDataBitsIndex, DataBitsIndex,
     DataBitsChosen},
    {IDC_PARITY, ParityTable, std::size(ParityTable), serial_defaults::kParityIndex, ParityIndex, ParityChosen},
    {IDC_STOP_BITS, StopBitsTable, std::size(StopBitsTable), serial_defaults::kStopBitsIndex, StopBitsIndex,
     StopBitsChosen},
};

}  // namespace

// The order matters: wiring looks the controls up by ID, and OnInitDialog fills them. The USB scan
// therefore runs in the constructor, before the dialog is shown, and the caller must set
// ConnectState beforehand.
CMySelecConnecDlg::CMySelecConnecDlg(QWidget* parent) : QDialog(parent), m_keyFilter(this) {
    setWindowTitle(QStringLiteral("Select Connection"));
    setAccessibleName(windowTitle());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The layout keeps the 16-pixel units; the text is 13 pixels, since the sans that
    // stands in for 宋体 is wider than its 8-pixel Latin glyphs and at 16 pixels "USB COM"
    // and "baud" would overrun their labels.
    setFont(DialogFont("SimSun", 13));
    setFixedSize(kUnits.ToPixels(kWidth, kHeight));
    const OwnKindMaker makeAddress = [](ControlKind, QWidget* parent) -> QWidget* {
        return new IpAddressControl(parent);
    };
    for (const ControlSpec& spec : kControls) CreateControl(spec, this, kUnits, m_controls, makeAddress);
    WireControls();
    OnInitDialog();
}

// Qt emits clicked and activated for user actions, not when code sets a check or a selection, so
// filling a list does not count as a choice.
void CMySelecConnecDlg::WireControls() {
    auto onClick = [this](int id, void (CMySelecConnecDlg::*handler)()) {
        connect(m_controls.FindAs<QAbstractButton>(id), &QAbstractButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    };
    onClick(IDC_VIA_USB, &CMySelecConnecDlg::OnViaUsb);
    onClick(IDC_VIA_LAN, &CMySelecConnecDlg::OnViaLan);
    onClick(IDC_VIA_COM, &CMySelecConnecDlg::OnViaCom);
    onClick(IDC_OK, &CMySelecConnecDlg::OnOkClicked);
    onClick(IDC_CANCEL, &CMySelecConnecDlg::OnCancelClicked);
    connect(m_controls.FindAs<QComboBox>(IDC_USB_LIST), &QComboBox::activated, this, [this] { OnUsbSelChange(); });
    connect(m_controls.FindAs<QComboBox>(IDC_COM_LIST), &QComboBox::activated, this, [this] { OnComSelChange(); });
    for (const LineParameter& p : kLineParameters) {
        const int id = p.comboId;
        connect(m_controls.FindAs<QComboBox>(id), &QComboBox::activated, this,
                [this, id] { OnLineParamSelChange(id); });
    }
    m_controls.FindAs<IpAddressControl>(IDC_ADDRESS)->SetFieldChangedHandler([this] { OnAddressFieldChanged(); });
}

void CMySelecConnecDlg::CheckOnly(int radioId) {
    for (int id : {IDC_VIA_USB, IDC_VIA_LAN, IDC_VIA_COM}) m_controls.SetCheck(id, id == radioId ? 1 : 0);
}

// ResourceChosen stays -1 until the user picks an entry from the USB or COM list. With
// ConnectState other than 1 the dialog opens without a scan.
void CMySelecConnecDlg::OnInitDialog() {
    CheckOnly(IDC_VIA_USB);
    for (int id : {IDC_BAUD, IDC_DATA_BITS, IDC_PARITY, IDC_STOP_BITS, IDC_COM_LIST}) m_controls.Enable(id, false);
    m_controls.Enable(IDC_VIA_COM, true);
    m_controls.Enable(IDC_USB_LIST, true);
    m_controls.Enable(IDC_ADDRESS, false);
    m_linkKind = link_kind::Visa;
    UseSerial = 0;
    ResourceChosen = -1;
    if (ConnectState == 1) FillUsbList();
}

// Runs once, from OnInitDialog, so the list needs no clearing first. The inner block ends the busy
// cursor before any scan problem is reported.
void CMySelecConnecDlg::FillUsbList() {
    {
        // Each meter found is asked for its identity.
        const platform::BusyCursor busy;
        VisaScan(scan_kind::Usb);
    }
    const int count = UsbCount;
    for (int i = 0; i < count; ++i) {
        const auto entry = static_cast<std::size_t>(i);
        // Row and scan index are the same number, which lets UsbIndex be taken straight from the
        // selection: the third row is entry 2.
        m_controls.InsertString(IDC_USB_LIST, i, connect_rules::UsbEntryText(UsbNames.Get(entry), UsbIdns.Get(entry)));
    }
    if (count > 0) m_controls.SetCurSel(IDC_USB_LIST, 0);
    ReportScanProblems(this, scan_kind::Usb);
}

// Does not scan again; the list still holds what was found when the dialog opened.
void CMySelecConnecDlg::OnViaUsb() {
    CheckOnly(IDC_VIA_USB);
    m_linkKind = link_kind::Visa;
    UseSerial = 0;
    for (const LineParameter& p : kLineParameters) m_controls.Enable(p.comboId, false);
    m_controls.Enable(IDC_USB_LIST, true);
    m_controls.Enable(IDC_ADDRESS, false);
    m_controls.Enable(IDC_COM_LIST, false);
}

// UseSerial keeps its earlier value here, so only m_linkKind tells LAN from the VISA links.
void CMySelecConnecDlg::OnViaLan() {
    CheckOnly(IDC_VIA_LAN);
    m_linkKind = link_kind::Lan;
    const std::string offered = DialogLanAddress();
    m_controls.SetText(IDC_ADDRESS, offered);
    // Stored at once, so OK works without an edit. A further click on Via LAN puts the offered
    // address back over a typed one.
    SetLanAddress(offered);
    for (const LineParameter& p : kLineParameters) m_controls.Enable(p.comboId, false);
    m_controls.Enable(IDC_USB_LIST, false);
    m_controls.Enable(IDC_ADDRESS, true);
    m_controls.Enable(IDC_COM_LIST, false);
}

// Each click scans again when ConnectState is 1, and resets the line parameters to their defaults
// either way.
void CMySelecConnecDlg::OnViaCom() {
    m_linkKind = link_kind::Visa;
    UseSerial = 1;
    CheckOnly(IDC_VIA_COM);
    for (const LineParameter& p : kLineParameters) m_controls.Enable(p.comboId, true);
    m_controls.Enable(IDC_USB_LIST, false);
    m_controls.Enable(IDC_ADDRESS, false);
    m_controls.Enable(IDC_COM_LIST, true);
    if (ConnectState == 1) {
        const platform::BusyCursor busy;
        VisaScan(scan_kind::Serial);
    }
    // Filled after the scan, whose results it reads, and before the report, so the lists are
    // complete when a problem is shown.
    FillSerialLists();
    if (ConnectState == 1) ReportScanProblems(this, scan_kind::Serial);
}

// Clears the lists first, since repeated clicks on Via COM would otherwise add the same entries
// again.
void CMySelecConnecDlg::FillSerialLists() {
    for (const LineParameter& p : kLineParameters) m_controls.ResetContent(p.comboId);
    m_controls.ResetContent(IDC_COM_LIST);
    for (const LineParameter& p : kLineParameters) {
        for (std::size_t i = 0; i < p.entries; ++i) {
            m_controls.InsertString(p.comboId, static_cast<int>(i), p.table[i].label);
        }
        m_controls.SetCurSel(p.comboId, p.defaultPosition);
    }
    // The defaults are only displayed: the flags say that the user has chosen nothing, and the
    // stored indexes are left alone.
    for (const LineParameter& p : kLineParameters) p.chosen = 0;
    const int count = SerialCount;
    for (int i = 0; i < count; ++i) {
        const auto entry = static_cast<std::size_t>(i);
        m_controls.InsertString(IDC_COM_LIST, i,
                                connect_rules::ComEntryText(SerialNames.Get(entry), SerialIdns.Get(entry)));
    }
    m_controls.SetCurSel(IDC_COM_LIST, 0);
}

void CMySelecConnecDlg::OnUsbSelChange() {
    ResourceChosen = 1;
    UsbIndex = m_controls.GetCurSel(IDC_USB_LIST);
}

void CMySelecConnecDlg::OnComSelChange() {
    ResourceChosen = 1;
    SerialIndex = m_controls.GetCurSel(IDC_COM_LIST);
}

// Picking the third baud entry sets BaudChosen to 1 and BaudIndex to 2; the other parameters keep
// their values.
void CMySelecConnecDlg::OnLineParamSelChange(int comboId) {
    for (const LineParameter& p : kLineParameters) {
        if (p.comboId != comboId) continue;
        p.chosen = 1;
        p.index = m_controls.GetCurSel(comboId);
    }
}

// Keeps the stored address in step with the fields, so OnOkClicked need not read it.
void CMySelecConnecDlg::OnAddressFieldChanged() { SetLanAddress(m_controls.GetText(IDC_ADDRESS)); }

void CMySelecConnecDlg::OnOkClicked() {
    // Read again because a preselected row raises no activated signal, so OnUsbSelChange may never
    // have run.
    if (UseSerial == 0) UsbIndex = m_controls.GetCurSel(IDC_USB_LIST);
    if (UseSerial == 1) SerialIndex = m_controls.GetCurSel(IDC_COM_LIST);
    ConnectState = 1;
    close();
}

void CMySelecConnecDlg::OnCancelClicked() {
    // Makes OnConnect return before it looks for a link or starts a poller.
    ConnectState = -1;
    close();
}
