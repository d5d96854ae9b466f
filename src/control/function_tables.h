#pragma once
// What each function button sends and how it sets the parameter row up, by model class:
// one table per aspect, indexed by function code, read by the function-button handler.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "common/control_ids.h"

namespace control {

// A set of model classes 1 to 4, one bit each.
using ClassSet = unsigned;
constexpr ClassSet kNoClass = 0;
constexpr ClassSet kAllClasses = 0b1111;
constexpr ClassSet kClasses12 = 0b0011;
constexpr ClassSet kClasses123 = 0b0111;
constexpr ClassSet kClass3 = 0b0100;
constexpr ClassSet kClass4 = 0b1000;
constexpr bool InSet(ClassSet set, int modelClass) {
    return modelClass >= 1 && modelClass <= 4 && (set & (1u << (modelClass - 1))) != 0;
}

// The five combo boxes of the parameter row and the caption above each.
enum Slot { kRangeSlot, kSpeedSlot, kFilterSlot, kInputZSlot, kRelSlot, kSlotCount };
struct SlotControls {
    MainControlId combo;
    MainControlId caption;
};
extern const std::array<SlotControls, kSlotCount> kSlotControls;

struct BlockCommand {
    const char* text;
    bool notClass4;  // left out of the block on a class 4 meter
};
struct CommandBlock {
    std::vector<BlockCommand> commands;
    int repeats;  // the whole block is sent this many times
};

// Which classes have each control enabled after the function button.
struct Availability {
    std::array<ClassSet, kSlotCount> slotClasses;  // combo box and caption together
    ClassSet dual, math, limits, statistics;
};

// A control whose enabled state differs from its slot's on some classes.
struct AvailabilityException {
    int function;
    ClassSet classes;
    MainControlId control;
    bool enabled;
};

using EntryList = std::vector<std::string_view>;

// Tables indexed by function code 1..11 (entry 0 is unused).
const CommandBlock& CommandBlockOf(int function);
const Availability& AvailabilityOf(int function);
// Slot captions set by the function; nullptr keeps the default.
const std::array<const char*, kSlotCount>& CaptionsOf(int function);
// The entries of a slot's list for the function on modelClass.
const EntryList& SlotEntries(int function, Slot slot, int modelClass);
std::span<const AvailabilityException> AvailabilityExceptions();

// Cont shows the threshold edit in the Speed slot with this text (50 ohms).
extern const char* const kContThresholdText;

}  // namespace control
