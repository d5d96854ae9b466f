#include "statistics_readouts.h"

void EnableStatisticsReadouts(platform::ControlRegistry& controls, int enable) {
    static const int kReadouts[] = {1035, 1036, 1037, 1038, 1039, 1002, 1018, 1019, 1020, 1021};
    for (int id : kReadouts) controls.Enable(id, enable != 0);
}
