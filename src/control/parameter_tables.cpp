#include "parameter_tables.h"

#include "common/codes.h"
#include "common/function_rows.h"

namespace control {
namespace {

using function_rows::ChoiceCommands;
using function_rows::Condition;
using function_rows::FunctionRow;
using function_rows::RangeRow;
using function_rows::RowOf;

bool Holds(Condition condition, int modelClass, int linkKind) {
    const bool visa = linkKind == link_kind::Visa;
    switch (condition) {
    case Condition::Class3Visa: return visa && modelClass == model_class::Class3;
    case Condition::Class34Visa: return visa && (modelClass == model_class::Class3 || modelClass == model_class::Small);
    default: return true;
    }
}

// Rel: the small meters over VISA switch the null state; everything else uses the
// calculation function.
constexpr ChoiceCommands kRelCommands{{"CALCulate:STAT OFF", "CALC:FUNC NULL", nullptr}, false};
constexpr ChoiceCommands kSmallVisaRelCommands{{"CALC:NULL:STATe OFF", "CALC:NULL:STATe ON", nullptr}, false};

// The command of the entry at position in a list of commands; "" for none.
std::string CommandAt(const ChoiceCommands& commands, int position, int modelClass) {
    if (position < 0 || position > 2) return {};
    if (commands.notClass4 && modelClass == model_class::Small) return {};
    return commands.commands[position] != nullptr ? commands.commands[position] : std::string();
}

// The command of the entry at position in a list, by the function's row's choice of commands.
std::string Choose(int function, ChoiceCommands FunctionRow::*choice, int position, int modelClass) {
    const FunctionRow* row = RowOf(function);
    return row != nullptr ? CommandAt(row->*choice, position, modelClass) : std::string();
}

}  // namespace

RangeChoice RangeChoiceOf(int function, int position, int modelClass, int linkKind) {
    const FunctionRow* row = RowOf(function);
    if (row == nullptr) return {};
    for (const RangeRow& range : row->ranges) {
        if (position < range.first || position > range.last) continue;
        RangeChoice choice;
        choice.inputZ = range.inputZ;
        if (Holds(range.condition, modelClass, linkKind))
            choice.command =
                range.command != nullptr ? range.command : "RANge " + std::to_string(position + range.rangeOffset);
        return choice;
    }
    return {};
}

std::string SpeedCommand(int function, int position) { return Choose(function, &FunctionRow::speed, position, 0); }

std::string FilterCommand(int function, int position, int modelClass) {
    return Choose(function, &FunctionRow::filter, position, modelClass);
}

std::string InputZCommand(int function, int position, int modelClass) {
    return Choose(function, &FunctionRow::inputZ, position, modelClass);
}

std::string RelCommand(int function, int position, int modelClass, int linkKind) {
    const FunctionRow* row = RowOf(function);
    if (row == nullptr || !row->rel) return {};
    const bool smallVisa = linkKind == link_kind::Visa && modelClass == model_class::Small;
    return CommandAt(smallVisa ? kSmallVisaRelCommands : kRelCommands, position, modelClass);
}

}  // namespace control
