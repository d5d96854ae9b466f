#pragma once
// What each function button sends and how it sets the parameter row up, by model class:
// the control part of the function rows (common/function_rows.h), read by the
// function-button handler.
#include <array>
#include <string_view>

#include "common/control_ids.h"
#include "common/function_rows.h"

namespace control {

using function_rows::Availability;
using function_rows::AvailabilityException;
using function_rows::BlockCommand;
using function_rows::ClassSet;
using function_rows::CommandBlock;
using function_rows::EntryList;
using function_rows::InSet;
using function_rows::Slot;
using enum function_rows::Slot;

// The five combo boxes of the parameter row and the caption above each.
struct SlotControls {
    MainControlId combo;
    MainControlId caption;
};
extern const std::array<SlotControls, kSlotCount> kSlotControls;

// By function code 1..11; empty (nothing sent, nothing enabled) for any other code.
CommandBlock CommandBlockOf(int function);
const Availability& AvailabilityOf(int function);
// Slot captions set by the function; nullptr keeps the default.
const std::array<const char*, kSlotCount>& CaptionsOf(int function);
// The entries of a slot's list for the function on modelClass.
EntryList SlotEntries(int function, Slot slot, int modelClass);
// The control the function enables or disables against its slot on some classes (no
// classes: none).
AvailabilityException AvailabilityExceptionOf(int function);

// Cont shows the threshold edit in the Speed slot with this text (50 ohms).
extern const char* const kContThresholdText;

}  // namespace control
