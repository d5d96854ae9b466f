/*
 * Answers which secondary functions a main function offers and what they are called, from the
 * function's row. Class3 and Small models get frequency alone or nothing, as the row's flag says;
 * other classes get the row's own list.
 */
#include "function_tables.h"

#include "common/codes.h"
#include "common/function_names.h"
#include "common/function_rows.h"

namespace acquire {
namespace {

// Classes 3 and 4 offer only frequency, beside an AC main function.
constexpr int kFrequencyOnly[] = {function_code::Freq};

}  // namespace

std::string_view FunctionDisplayName(int function) { return FunctionName(function); }

std::span<const int> SecondaryChoices(int function, int modelClass) {
    const function_rows::FunctionRow* row = function_rows::RowOf(function);
    if (row == nullptr) return {};
    if (modelClass == model_class::Class3 || modelClass == model_class::Small)
        return row->frequencyOnSmallClasses ? std::span<const int>(kFrequencyOnly) : std::span<const int>();
    return row->secondaryChoices;
}

std::string_view SecondaryLabel(int modelClass, int function, int index) {
    const std::span<const int> choices = SecondaryChoices(function, modelClass);
    // The sign is tested before the cast, which would turn -1 into a huge value; an empty list
    // rejects every index.
    if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) return {};
    return FunctionDisplayName(choices[static_cast<std::size_t>(index)]);
}

}  // namespace acquire
