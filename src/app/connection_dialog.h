#pragma once
// CMySelecConnecDlg, "Select Connection": the user picks USB (a scanned meter), LAN (an
// IPv4 address) or COM (a scanned port and its line parameters). The choices land in the
// link's process-wide selection variables; the caller reads m_linkKind and ConnectState
// after the dialog has closed.
#include <QDialog>

#include "common/codes.h"
#include "enter_esc_filter.h"
#include "platform/control_registry.h"

class CMySelecConnecDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMySelecConnecDlg(QWidget* parent = nullptr);

    int m_linkKind = link_kind::Visa;  // Visa for USB or COM, Lan

    platform::ControlRegistry& Controls() { return m_controls; }

    void OnViaUsb();
    void OnViaLan();
    void OnViaCom();
    void OnUsbSelChange();
    void OnComSelChange();
    void OnLineParamSelChange(int comboId);
    void OnAddressFieldChanged();
    void OnOkClicked();
    void OnCancelClicked();

private:
    void OnInitDialog();
    void WireControls();
    void CheckOnly(int radioId);
    void FillUsbList();
    void FillSerialLists();

    platform::ControlRegistry m_controls;
    EnterEscFilter m_keyFilter;
};
