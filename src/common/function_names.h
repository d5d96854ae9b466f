#pragma once
// The measurement functions by the names their buttons and the display give them.
#include <string>
#include <string_view>

// "DCV" ... "Temp" for the function codes Dcv to Temp; "" otherwise.
std::string_view FunctionName(int function);

// The function code of a name, in any case ("dcv", "Freq"); function_code::None for none.
int FunctionOfName(const std::string& name);

// "DCV, ACV, ..., Temp", for messages.
std::string FunctionNameList();
