#pragma once
// Control IDs of the "Select Connection" dialog. The values are the dialog resource's own
// numbers and overlap those of the main window, so they are named apart from
// common/control_ids.h.

enum ConnectionDialogId : int {
    IDC_VIA_USB = 1014,
    IDC_USB_LIST = 1050,
    IDC_VIA_LAN = 1015,
    IDC_ADDRESS = 1016,
    IDC_VIA_COM = 1051,
    IDC_COM_LIST = 1029,
    IDC_BAUD = 1030,
    IDC_DATA_BITS = 1031,
    IDC_PARITY = 1033,
    IDC_STOP_BITS = 1032,
    IDC_OK = 1003,
    IDC_CANCEL = 1004,
};
