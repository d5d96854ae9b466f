/*
 * Defines the display's shared variables; the two integers start at zero.
 */
#include "display_state.h"

ProcessWord<std::string> DualText;
ProcessWord<int> BlinkCount{0};
ProcessWord<std::atomic<int>> SecondaryIndex{0};
ProcessWord<std::string> DualFunctionName;
