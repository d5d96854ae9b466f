/*
 * Handles a function button by changing shared flags, window controls and the meter in a fixed
 * order. PressFunction ends statistics and limits, records the new function, resets the controls,
 * fills them from the function tables and only then sends the command block. The flags are atomics
 * that pollers read, so they change before the commands go out.
 */
#include "function_buttons.h"

#include "common/codes.h"
#include "common/shared_state.h"
#include "function_block.h"
#include "function_tables.h"
#include "platform/time_base.h"
#include "reset_measurement_controls.h"
#include "statistics_readouts.h"

namespace control {
namespace {

// Inserts from position 0, ahead of entries the combo already holds. An empty list adds nothing
// and leaves the selection alone.
void FillSlot(platform::ControlRegistry& controls, MainControlId combo, const EntryList& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        controls.InsertString(combo, static_cast<int>(i), std::string(entries[i]));
    if (!entries.empty()) controls.SetCurSel(combo, 0);
}

void SetUpControls(platform::ControlRegistry& controls, int function, int modelClass) {
    const Availability& available = AvailabilityOf(function);
    const auto& captions = CaptionsOf(function);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const SlotControls& c = kSlotControls[slot];
        const bool enabled = InSet(available.slotClasses[slot], modelClass);
        controls.Enable(c.combo, enabled);
        controls.Enable(c.caption, enabled);
        if (captions[slot] != nullptr) controls.SetText(c.caption, captions[slot]);
        FillSlot(controls, c.combo, SlotEntries(function, static_cast<Slot>(slot), modelClass));
    }
    // Comes after the slot loop because it overrides the enabled state set there; an exception
    // without classes changes nothing.
    const AvailabilityException e = AvailabilityExceptionOf(function);
    if (InSet(e.classes, modelClass)) controls.Enable(e.control, e.enabled);
    controls.Enable(IDC_DUAL, InSet(available.dual, modelClass));
    controls.Enable(IDC_MATH, InSet(available.math, modelClass));
    controls.Enable(IDC_LIMITS, InSet(available.limits, modelClass));
    controls.Enable(IDC_STATISTICS, InSet(available.statistics, modelClass));
    // Has to follow the loop, which may have enabled the Speed combo from the table. PressFunction
    // has already set ContThresholdMode to 1 by now.
    if (function == function_code::Cont) {
        // The threshold edit takes the Speed combo's place; writing it sends the threshold.
        controls.Enable(IDC_SPEED, false);
        controls.Show(IDC_SPEED, false);
        controls.Show(IDC_HIGH_LIMIT, true);
        controls.Enable(IDC_HIGH_LIMIT, true);
        controls.SetText(IDC_HIGH_LIMIT, kContThresholdText);
    }
}

}  // namespace

// Both PressFunction and the Dual button call this before sending "CALC:STAT OFF", so the flags
// are already down when that command goes out.
void EndStatisticsAndLimits(platform::ControlRegistry& controls) {
    StatisticsOn = 0;
    EnableStatisticsReadouts(controls, 0);
    LimitsOn = 0;
    LimitEditsArmed = 0;
}

void PressFunction(platform::ControlRegistry& controls, int function) {
    EndStatisticsAndLimits(controls);
    ContThresholdMode = function == function_code::Cont ? 1 : 0;
    SendFunctionStatisticsOff();
    DualOn = 0;
    CurrentFunction = function;
    ResetMeasurementControls(controls);
    // Read once, so the controls and the command block follow the same class even if the atomic
    // changes in between.
    const int modelClass = ModelClass;
    SetUpControls(controls, function, modelClass);
    SendFunctionBlock(function, modelClass);
    // The meter settles on the new function before the window reacts again.
    platform::Pause(kFunctionPauseMs);
}

}  // namespace control
