#pragma once
// What a function button sends to switch the meter, without the window's part: shared by
// the function buttons and the logger's --function.

namespace control {

// The statistics off ("CALC:STAT OFF" 4 times), sent by a function button before anything else.
void SendFunctionStatisticsOff();

// Sends the function's command block as often as its button does, without the commands
// a class 4 meter does not take.
void SendFunctionBlock(int function, int modelClass);

// The pause after a function's commands, while the meter settles on the new function.
constexpr unsigned kFunctionPauseMs = 200;

// The meter side of a function button: the flags of statistics and limits cleared, the
// statistics off, the secondary display no longer shown, CurrentFunction set, the command
// block, the pause.
void SwitchMeterFunction(int function);

}  // namespace control
