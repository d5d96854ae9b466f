#pragma once
// State of the main display kept between messages. DualText and BlinkCount are touched
// only on the window's thread; SecondaryIndex is also written by the Dual list.
#include <atomic>
#include <string>

#include "common/process_word.h"

// The last secondary reading (reply to "MEAS2:SHOW?"), cut in place when it is drawn.
extern ProcessWord<std::string> DualText;
// Frames drawn in the Trigger state; the status dot is black when it reaches 10.
extern ProcessWord<int> BlinkCount;
// Position of the secondary function in the Dual list of the current function.
extern ProcessWord<std::atomic<int>> SecondaryIndex;
// Caption of the selected entry of the Dual list ("DCV", "ACV", "DCI", "ACI", "Freq"),
// written by the Dual list on the window's thread; the recording places the secondary
// reading by it.
extern ProcessWord<std::string> DualFunctionName;
