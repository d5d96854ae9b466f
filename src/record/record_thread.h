#pragma once
// The recording thread: while one of its loop flags is 1 it takes the meter token, asks
// "MEAS?" and posts the reply to the main window as WM_RECORD_DATA.
#include "acquire/pollers.h"

// Loop A while DefaultAutoRun is 1, then B while RecordOneRun is 1, then C while
// ConfigAutoRun is 1; a loop left is not entered again. Frees param first; returns 0.
int RecordThreadProc(PollThreadParam* param);
