/*
 * Translates between function codes and names by reading the shared function rows, so both
 * directions use one spelling.
 */
#include "function_names.h"

#include <strings.h>

#include "codes.h"
#include "function_rows.h"

using function_rows::FunctionRow;
using function_rows::Rows;

std::string_view FunctionName(int function) {
    const FunctionRow* row = function_rows::RowOf(function);
    return row != nullptr ? row->name : std::string_view();
}

int FunctionOfName(const std::string& name) {
    for (const FunctionRow& row : Rows()) {
        // Sizes are compared first, so "DC" does not match "DCV" and strncasecmp stays inside
        // row.name.
        if (row.name.size() == name.size() && strncasecmp(row.name.data(), name.c_str(), name.size()) == 0)
            return row.code;
    }
    return function_code::None;
}

std::string FunctionNameList() {
    std::string list;
    for (const FunctionRow& row : Rows()) list += (list.empty() ? "" : ", ") + std::string(row.name);
    return list;
}
