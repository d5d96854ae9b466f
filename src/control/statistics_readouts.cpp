#include "statistics_readouts.h"

#include "common/control_ids.h"

void EnableStatisticsReadouts(platform::ControlRegistry& controls, int enable) {
    static const int kReadouts[] = {
        IDC_SAMPLES_LABEL, IDC_MAX_LABEL, IDC_MIN_LABEL, IDC_AVER_LABEL, IDC_REL_VALUE_LABEL,
        IDC_SAMPLES,       IDC_MAX,       IDC_MIN,       IDC_AVER,       IDC_REL_VALUE};
    for (int id : kReadouts) controls.Enable(id, enable != 0);
}
