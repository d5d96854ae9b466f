#pragma once
// The commands behind the entries of the parameter row, by function and entry position.
#include <string>

#include "common/function_rows.h"

namespace control {

// What a Range selection at position k means for a function.
using function_rows::InputZEffect;
struct RangeChoice {
    std::string command;  // "" when the pair sends nothing
    InputZEffect inputZ = InputZEffect::None;
};
RangeChoice RangeChoiceOf(int function, int position, int modelClass, int linkKind);

// Speed, Filter and Input Z selections; "" when nothing is sent.
std::string SpeedCommand(int function, int position);
std::string FilterCommand(int function, int position, int modelClass);
std::string InputZCommand(int function, int position, int modelClass);
std::string RelCommand(int function, int position, int modelClass, int linkKind);

}  // namespace control
