#include "parameter_tables.h"

#include <array>
#include <initializer_list>

#include "common/codes.h"

namespace control {
namespace {

using namespace function_code;

// When a row's command is sent; its side effect applies regardless.
enum class Condition { Always, Class3Visa, Class34Visa };

struct RangeRow {
    int function;
    int first, last;      // positions
    const char* command;  // fixed text, or nullptr for "RANge n"
    int rangeOffset;      // n = position + rangeOffset
    Condition condition;
    InputZEffect inputZ;
};

const RangeRow kRangeRows[] = {
    {Dcv, 0, 0, "AUTO", 0, Condition::Always, InputZEffect::Enable},
    {Dcv, 1, 2, nullptr, 0, Condition::Always, InputZEffect::Enable},
    {Dcv, 3, 5, nullptr, 0, Condition::Always, InputZEffect::Disable},
    {Dcv, 6, 6, nullptr, 0, Condition::Class3Visa, InputZEffect::Disable},
    {Acv, 0, 0, "AUTO", 0, Condition::Always, InputZEffect::None},
    {Acv, 1, 5, nullptr, 0, Condition::Always, InputZEffect::None},
    {Dci, 0, 0, "AUTO", 0, Condition::Always, InputZEffect::None},
    {Dci, 1, 6, nullptr, 0, Condition::Always, InputZEffect::None},
    {Aci, 0, 0, "AUTO", 0, Condition::Always, InputZEffect::None},
    {Aci, 1, 4, nullptr, 0, Condition::Always, InputZEffect::None},
    {Aci, 5, 6, nullptr, 0, Condition::Class34Visa, InputZEffect::None},
    {Freq, 0, 4, nullptr, 1, Condition::Always, InputZEffect::None},
    {Period, 0, 4, nullptr, 1, Condition::Always, InputZEffect::None},
    {Res, 0, 0, "AUTO", 0, Condition::Always, InputZEffect::None},
    {Res, 1, 7, nullptr, 0, Condition::Always, InputZEffect::None},
    {Cap, 0, 0, "AUTO", 0, Condition::Always, InputZEffect::None},
    {Cap, 1, 7, nullptr, 0, Condition::Always, InputZEffect::None},
    {Cont, 0, 0, "SYSTem:BEEPer:STATe ON", 0, Condition::Always, InputZEffect::None},
    {Cont, 1, 1, "SYSTem:BEEPer:STATe OFF", 0, Condition::Always, InputZEffect::None},
    {Diode, 0, 0, "SYSTem:BEEPer:STATe ON", 0, Condition::Always, InputZEffect::None},
    {Diode, 1, 1, "SYSTem:BEEPer:STATe OFF", 0, Condition::Always, InputZEffect::None},
    {Temp, 0, 13, nullptr, 1, Condition::Always, InputZEffect::None},
};

bool Holds(Condition condition, int modelClass, int linkKind) {
    const bool visa = linkKind == link_kind::Visa;
    switch (condition) {
    case Condition::Class3Visa: return visa && modelClass == model_class::Class3;
    case Condition::Class34Visa: return visa && (modelClass == model_class::Class3 || modelClass == model_class::Small);
    default: return true;
    }
}

// A selection list whose entry positions map to commands, for a set of functions.
struct ChoiceRow {
    std::initializer_list<int> functions;
    std::array<const char*, 3> commands;  // by position; nullptr past the list
    bool notClass4;
};

const ChoiceRow kSpeedRows[] = {
    {{Dcv, Acv, Dci, Aci, Res}, {"RATE S", "RATE M", "RATE F"}, false},
    {{Temp}, {"TEMPerature:RTD:SHOW TEMP", "TEMPerature:RTD:SHOW TEMP", "TEMPerature:RTD:SHOW MEAS"}, false},
};
const ChoiceRow kFilterRows[] = {
    {{Dcv, Dci}, {"FILTer:STATe OFF", "FILTer:STATe ON", nullptr}, true},
    {{Temp}, {"TEMPerature:RTD:UNIT K", "TEMPerature:RTD:UNIT C", "TEMPerature:RTD:UNIT F"}, false},
};
const ChoiceRow kInputZRows[] = {
    {{Dcv}, {"INput:IMPedance:AUTO OFF", "INput:IMPedance:AUTO ON", nullptr}, true},
};
// Rel: the small meters over VISA switch the null state; everything else uses the
// calculation function.
const ChoiceRow kRelRows[] = {
    {{Dcv, Acv, Dci, Aci, Freq, Period, Res, Cap, Temp}, {"CALCulate:STAT OFF", "CALC:FUNC NULL", nullptr}, false},
};
const ChoiceRow kSmallVisaRelRows[] = {
    {{Dcv, Acv, Dci, Aci, Freq, Period, Res, Cap, Temp}, {"CALC:NULL:STATe OFF", "CALC:NULL:STATe ON", nullptr}, false},
};

template <std::size_t N>
std::string Choose(const ChoiceRow (&rows)[N], int function, int position, int modelClass) {
    if (position < 0 || position > 2) return {};
    for (const ChoiceRow& row : rows) {
        bool listed = false;
        for (int f : row.functions) listed = listed || f == function;
        if (!listed) continue;
        if (row.notClass4 && modelClass == model_class::Small) return {};
        return row.commands[position] != nullptr ? row.commands[position] : std::string();
    }
    return {};
}

}  // namespace

RangeChoice RangeChoiceOf(int function, int position, int modelClass, int linkKind) {
    for (const RangeRow& row : kRangeRows) {
        if (row.function != function || position < row.first || position > row.last) continue;
        RangeChoice choice;
        choice.inputZ = row.inputZ;
        if (Holds(row.condition, modelClass, linkKind))
            choice.command =
                row.command != nullptr ? row.command : "RANge " + std::to_string(position + row.rangeOffset);
        return choice;
    }
    return {};
}

std::string SpeedCommand(int function, int position) { return Choose(kSpeedRows, function, position, 0); }

std::string FilterCommand(int function, int position, int modelClass) {
    return Choose(kFilterRows, function, position, modelClass);
}

std::string InputZCommand(int function, int position, int modelClass) {
    return Choose(kInputZRows, function, position, modelClass);
}

std::string RelCommand(int function, int position, int modelClass, int linkKind) {
    const bool smallVisa = linkKind == link_kind::Visa && modelClass == model_class::Small;
    return smallVisa ? Choose(kSmallVisaRelRows, function, position, modelClass)
                     : Choose(kRelRows, function, position, modelClass);
}

}  // namespace control
