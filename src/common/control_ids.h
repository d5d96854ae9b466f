#pragma once
// Control IDs of the main window (dialog 102). The values are the dialog resource's own
// numbers; handlers, the layout table, the pollers' readouts and the tests name them here.

enum MainControlId : int {
    IDC_DISPLAY = 1005,      // the drawn main display
    IDC_RANGE_LABEL = 1040,  // captions of the parameter slots
    IDC_SPEED_LABEL = 1031,
    IDC_FILTER_LABEL = 1032,
    IDC_INPUTZ_LABEL = 1033,
    IDC_REL_LABEL = 1034,
    IDC_RANGE = 1029,  // the parameter lists
    IDC_SPEED = 1030,
    IDC_FILTER = 1041,
    IDC_INPUTZ = 1042,
    IDC_REL = 1043,
    IDC_LOW_LIMIT = 1048,   // low limit, in the Range slot
    IDC_HIGH_LIMIT = 1044,  // high limit or continuity threshold, in the Speed slot
    IDC_HSEPARATOR = 1008,
    IDC_DCV = 1003,  // function buttons
    IDC_ACV = 1004,
    IDC_DCI = 1006,
    IDC_ACI = 1010,
    IDC_FREQ = 1011,
    IDC_PERIOD = 1013,
    IDC_RES = 1009,
    IDC_CONT = 1014,
    IDC_DIODE = 1015,
    IDC_CAP = 1016,
    IDC_TEMP = 1017,
    IDC_RUN_STOP = 1024,
    IDC_VSEPARATOR = 1012,
    IDC_MATH = 1025,
    IDC_LIMITS = 1026,
    IDC_STATISTICS = 1027,
    IDC_SAMPLES_LABEL = 1035,  // the five readouts and their captions
    IDC_SAMPLES = 1002,
    IDC_MAX_LABEL = 1036,
    IDC_MAX = 1018,
    IDC_MIN_LABEL = 1037,
    IDC_MIN = 1019,
    IDC_AVER_LABEL = 1038,
    IDC_AVER = 1020,
    IDC_REL_VALUE_LABEL = 1039,
    IDC_REL_VALUE = 1021,
    IDC_DUAL = 1022,  // dual display button, caption and list
    IDC_DUAL_LABEL = 1046,
    IDC_DUAL_LIST = 1045,
};
