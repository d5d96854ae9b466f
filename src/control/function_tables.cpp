#include "function_tables.h"

#include "common/codes.h"

namespace control {

using function_rows::FunctionRow;
using function_rows::RowOf;

// Indexed by Slot, so the order here must match that enumeration; SetUpControls uses one index for
// these controls, the captions and the entries.
const std::array<SlotControls, kSlotCount> kSlotControls = {{
    {IDC_RANGE, IDC_RANGE_LABEL},
    {IDC_SPEED, IDC_SPEED_LABEL},
    {IDC_FILTER, IDC_FILTER_LABEL},
    {IDC_INPUTZ, IDC_INPUTZ_LABEL},
    {IDC_REL, IDC_REL_LABEL},
}};

const char* const kContThresholdText = "50\xA6\xB8";

namespace {

// What a code without a row gives: nothing to send, enable or caption.
constexpr Availability kNothingAvailable{};
// Has static storage, as CaptionsOf returns a reference to it that must outlive the call.
constexpr std::array<const char*, kSlotCount> kNoCaptions{};

}  // namespace

CommandBlock CommandBlockOf(int function) {
    const FunctionRow* row = RowOf(function);
    return row != nullptr ? row->block : CommandBlock{{}, 0};
}

const Availability& AvailabilityOf(int function) {
    const FunctionRow* row = RowOf(function);
    return row != nullptr ? row->available : kNothingAvailable;
}

const std::array<const char*, kSlotCount>& CaptionsOf(int function) {
    const FunctionRow* row = RowOf(function);
    return row != nullptr ? row->captions : kNoCaptions;
}

AvailabilityException AvailabilityExceptionOf(int function) {
    const FunctionRow* row = RowOf(function);
    return row != nullptr ? row->exception : function_rows::kNoException;
}

EntryList SlotEntries(int function, Slot slot, int modelClass) {
    const FunctionRow* row = RowOf(function);
    if (row == nullptr) return {};
    // Classes 1 to 4 map to indexes 0 to 3; any other value falls back to index 1, the class 2
    // range list.
    const int classIndex = modelClass >= 1 && modelClass <= 4 ? modelClass - 1 : 1;
    if (slot == kRangeSlot) return row->rangeLists[classIndex];
    // A class 3 meter has no filter and no input-impedance choice: those lists stay empty.
    if (modelClass == model_class::Class3 && (row->class3EmptySlots & function_rows::SlotBit(slot)) != 0) return {};
    // Range has its own lists by class, so the other slots start at index 0 here: slot 1 reads
    // otherLists[0].
    return row->otherLists[slot - 1];
}

}  // namespace control
