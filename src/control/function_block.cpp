/*
 * Switches the meter to a function without touching a window: the flags fall and statistics go off
 * first, then CurrentFunction changes, the table's command block goes out and the calling thread
 * pauses.
 */
#include "function_block.h"

#include "common/codes.h"
#include "common/shared_state.h"
#include "function_tables.h"
#include "platform/time_base.h"
#include "send_command.h"

namespace control {

namespace {
constexpr int kStatisticsOffRepeats = 4;
}  // namespace

void SendFunctionStatisticsOff() { SendRepeated("CALC:STAT OFF", kStatisticsOffRepeats); }

void SendFunctionBlock(int function, int modelClass) {
    const CommandBlock& block = CommandBlockOf(function);
    // The whole block is repeated in order, not each command by itself; a code without a row has 0
    // repeats and sends nothing.
    for (int n = 0; n < block.repeats; ++n)
        for (const BlockCommand& command : block.commands)
            if (!(command.notClass4 && modelClass == model_class::Small)) SendCommand(command.text);
}

void SwitchMeterFunction(int function) {
    StatisticsOn = 0;
    LimitsOn = 0;
    LimitEditsArmed = 0;
    ContThresholdMode = function == function_code::Cont ? 1 : 0;
    SendFunctionStatisticsOff();
    DualOn = 0;
    CurrentFunction = function;
    SendFunctionBlock(function, ModelClass);
    platform::Pause(kFunctionPauseMs);
}

}  // namespace control
