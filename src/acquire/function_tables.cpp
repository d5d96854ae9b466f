#include "function_tables.h"

#include <vector>

#include "common/code_table.h"
#include "common/codes.h"
#include "common/function_names.h"

namespace acquire {
namespace {

namespace f = function_code;

// Classes 1 and 2: the secondary functions of each main function that has any.
struct FullChoices {
    int code;
    std::vector<int> choices;
};
const FullChoices kFullChoices[] = {
    {f::Dcv, {f::Acv, f::Dci, f::Aci}}, {f::Acv, {f::Dcv, f::Dci, f::Aci, f::Freq}},
    {f::Dci, {f::Dcv, f::Acv, f::Aci}}, {f::Aci, {f::Dcv, f::Acv, f::Dci, f::Freq}},
    {f::Freq, {f::Acv, f::Aci}},
};
// Classes 3 and 4 offer only frequency, beside an AC main function.
const std::vector<int> kFrequencyOnly = {f::Freq};

}  // namespace

std::string_view FunctionDisplayName(int function) { return FunctionName(function); }

std::span<const int> SecondaryChoices(int function, int modelClass) {
    if (modelClass == model_class::Class3 || modelClass == model_class::Small) {
        if (function == f::Acv || function == f::Aci) return kFrequencyOnly;
        return {};
    }
    const FullChoices* entry = FindByCode<FullChoices>(kFullChoices, function);
    if (entry == nullptr) return {};
    return entry->choices;
}

std::string_view SecondaryLabel(int modelClass, int function, int index) {
    const std::span<const int> choices = SecondaryChoices(function, modelClass);
    if (index < 0 || static_cast<std::size_t>(index) >= choices.size()) return {};
    return FunctionDisplayName(choices[static_cast<std::size_t>(index)]);
}

}  // namespace acquire
