#pragma once
// The texts of the limit edits: a leading number, optionally followed by a unit.
#include <string>

#include "common/function_rows.h"

namespace control {

// The leading decimal number of text (leading blanks, optional sign, digits, decimal
// point, exponent) as a 32-bit float; 0 when the text starts with no number. A number
// beyond the float range gives the largest float of its sign.
float LeadingNumber(const std::string& text);

// The unit code of a limit text: 1 ohm, 2 "v", 3 "A", 4 "Hz", 5 "s", 0 none (first match).
int LimitUnitCode(const std::string& text);
// The suffix written back for a unit code ("" for 0).
std::string LimitUnitSuffix(int unitCode);

// value with three decimals, as "%.3f" in the C locale.
std::string FormatLimit(float value);

// The largest value the function's limits may take, with its text written back into the
// high-limit edit (its function row's); false when it has no bound.
using LimitBound = function_rows::UpperLimit;
bool UpperBound(int function, LimitBound* bound);

// Commands are built in a 512-byte buffer: at most 511 bytes are kept, never half of a
// two-byte character.
std::string CutCommand(const std::string& command);

}  // namespace control
