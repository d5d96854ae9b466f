#pragma once
// Control IDs of the record settings dialog (dialog 163). Some numbers are also used by
// main-window controls; each dialog has its own registry.

enum RecSetControlId : int {
    IDC_REC_POINTS = 1002,     // edit "Points:"
    IDC_REC_INTERVALS = 1003,  // edit "Intervals(ms):"
    IDC_REC_ONE_COUNT = 1018,  // read-only count of Record One requests
    IDC_REC_CONFIGURATION = 1052,
    IDC_REC_DEFAULT = 1053,
    IDC_REC_AUTOMATIC = 1054,
    IDC_REC_MANUAL = 1055,
    IDC_REC_RECORD_ONE = 1056,
    IDC_REC_START = 1057,
    IDC_REC_DECIMAL_COMMA = 1058,
};

// The dialog's interval timer of a configured recording.
constexpr int kRecordIntervalTimer = 2;
