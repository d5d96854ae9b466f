#include "function_tables.h"

#include <array>
#include <vector>

namespace acquire {
namespace {

constexpr std::array<std::string_view, 12> kNames = {
    "", "DCV", "ACV", "DCI", "ACI", "Freq", "Period", "Res", "Cont", "Diode", "Cap", "Temp"};

// Classes 1 and 2, by main function 0..5.
const std::array<std::vector<int>, 6> kFullChoices = {{
    {}, {2, 3, 4}, {1, 3, 4, 5}, {1, 2, 4}, {1, 2, 3, 5}, {2, 4}}};
// Classes 3 and 4 offer only frequency, beside an AC main function.
const std::vector<int> kFrequencyOnly = {5};

}  // namespace

std::string_view FunctionDisplayName(int function) {
    if (function < 0 || static_cast<std::size_t>(function) >= kNames.size()) return {};
    return kNames[static_cast<std::size_t>(function)];
}

std::span<const int> SecondaryChoices(int function, int modelClass) {
    if (modelClass == 3 || modelClass == 4) {
        if (function == 2 || function == 4) return kFrequencyOnly;
        return {};
    }
    if (function < 0 || static_cast<std::size_t>(function) >= kFullChoices.size()) return {};
    return kFullChoices[static_cast<std::size_t>(function)];
}

std::string_view SecondaryLabel(int modelClass, int function, int index) {
    const std::span<const int> choices = SecondaryChoices(function, modelClass);
    if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) return {};
    return FunctionDisplayName(choices[static_cast<std::size_t>(index)]);
}

}  // namespace acquire
