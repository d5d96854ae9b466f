#pragma once
// One row per measurement function, keyed by its code: everything the subsystems know of
// a function (its name and button, what its button sends and enables, its parameter row,
// its secondary functions, its units, the meter's name for it, its record column), as
// plain data. Each subsystem reads its part through its own small accessors; the table
// itself checks at compile time that every code 1..kCount has exactly one row, in order.
#include <array>
#include <span>
#include <string_view>

#include "base_unit.h"
#include "control_ids.h"

namespace function_rows {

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

// The five combo boxes of the parameter row, each with its caption.
enum Slot { kRangeSlot, kSpeedSlot, kFilterSlot, kInputZSlot, kRelSlot, kSlotCount };
// A slot's bit in a set of slots.
constexpr unsigned SlotBit(Slot slot) { return 1u << slot; }

struct BlockCommand {
    const char* text;
    bool notClass4;  // left out of the block on a class 4 meter
};
struct CommandBlock {
    std::span<const BlockCommand> commands;
    int repeats;  // the whole block is sent this many times
};

// Which classes have each control enabled after the function button.
struct Availability {
    std::array<ClassSet, kSlotCount> slotClasses;  // combo box and caption together
    ClassSet dual, math, limits, statistics;
};

// A control whose enabled state differs from its slot's on some classes (none: no classes).
struct AvailabilityException {
    ClassSet classes;
    MainControlId control;
    bool enabled;
};
constexpr AvailabilityException kNoException{kNoClass, IDC_RANGE_LABEL, false};

using EntryList = std::span<const std::string_view>;

// A Range selection at positions first..last: the command it sends and when, and what it
// does to the Input Z slot.
enum class InputZEffect { None, Enable, Disable };
enum class Condition { Always, Class3Visa, Class34Visa };
struct RangeRow {
    int first, last;      // positions
    const char* command;  // fixed text, or nullptr for "RANge n"
    int rangeOffset;      // n = position + rangeOffset
    Condition condition;
    InputZEffect inputZ;
};

// The commands of a Speed, Filter or Input Z list by entry position; nullptr past the
// list or where the function has none.
struct ChoiceCommands {
    std::array<const char*, 3> commands;
    bool notClass4;  // nothing is sent on a class 4 meter
};

// The largest value the function's limits may take, and its text for the high-limit edit.
struct UpperLimit {
    float value;
    const char* text;  // nullptr: no bound
};

struct FunctionRow {
    int code;
    std::string_view name;  // button, display, record column header, logger
    MainControlId button;

    CommandBlock block;
    Availability available;
    AvailabilityException exception;
    std::array<const char*, kSlotCount> captions;  // nullptr keeps the slot's default
    std::array<EntryList, 4> rangeLists;           // by model class 1..4
    std::array<EntryList, 4> otherLists;           // Speed, Filter, Input Z, Rel on every class
    unsigned class3EmptySlots;                     // SlotBit()s: lists a class 3 meter leaves empty

    std::span<const RangeRow> ranges;
    ChoiceCommands speed, filter, inputZ;
    bool rel;  // the Rel list switches the null calculation

    std::span<const int> secondaryChoices;  // the Dual list on classes 1 and 2
    bool frequencyOnSmallClasses;           // classes 3 and 4 offer frequency beside it
    const char* secondaryName;              // in the command that makes it the secondary function

    const char* initialLimitText;  // both limit edits start with it; nullptr keeps their text
    UpperLimit upperLimit;

    std::string_view meterName;  // found in the meter's "FUNCtion?" reply; "" for none
    int meterNameOrder;          // the order the names are tried in: one containing another goes first

    std::string_view statisticsUnit;  // after a statistics minimum, maximum or average
    BaseUnit unitFamily;              // of a bare "k" reading on the trend
    int recordColumn;                 // -1 for none
    bool inDualLayout;                // named by the meter and recorded while the dual display is on
    std::string_view recordUnit;      // in the record header after the name
};

// The row of a function code; nullptr for None and unknown codes.
const FunctionRow* RowOf(int function);
// All rows, by code.
std::span<const FunctionRow> Rows();

// The function codes that have a meter name, in the order the names are tried.
std::span<const int> MeterNameOrder();

// The value columns of a record file, single or dual: the rows number them from 0, those
// of a dual recording first.
int RecordColumnCount(bool dual);
// The function recorded in a record file column; None for no column.
int FunctionOfRecordColumn(int column);

}  // namespace function_rows
