#pragma once
// Measurement functions as the display names them, and the secondary functions each
// main function offers on the dual display.
#include <span>
#include <string_view>

namespace acquire {

// "DCV" ... "Temp" for the function codes Dcv to Temp; "" otherwise.
std::string_view FunctionDisplayName(int function);

// Secondary function codes (Dcv, Acv, Dci, Aci, Freq) offered with a main
// function, in the order of the Dual list; empty when it offers none.
std::span<const int> SecondaryChoices(int function, int modelClass);

// The caption of the secondary reading: the display name of entry index of the list.
std::string_view SecondaryLabel(int modelClass, int function, int index);

}  // namespace acquire
