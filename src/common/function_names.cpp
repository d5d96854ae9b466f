#include "function_names.h"

#include <strings.h>

#include "code_table.h"
#include "codes.h"

namespace {

namespace f = function_code;

struct NamedFunction {
    int code;
    std::string_view name;
};
const NamedFunction kNames[] = {
    {f::Dcv, "DCV"}, {f::Acv, "ACV"},   {f::Dci, "DCI"},     {f::Aci, "ACI"}, {f::Freq, "Freq"}, {f::Period, "Period"},
    {f::Res, "Res"}, {f::Cont, "Cont"}, {f::Diode, "Diode"}, {f::Cap, "Cap"}, {f::Temp, "Temp"},
};

}  // namespace

std::string_view FunctionName(int function) {
    const NamedFunction* entry = FindByCode<NamedFunction>(kNames, function);
    return entry != nullptr ? entry->name : std::string_view();
}

int FunctionOfName(const std::string& name) {
    for (const NamedFunction& entry : kNames) {
        if (entry.name.size() == name.size() && strncasecmp(entry.name.data(), name.c_str(), name.size()) == 0)
            return entry.code;
    }
    return f::None;
}

std::string FunctionNameList() {
    std::string list;
    for (const NamedFunction& entry : kNames) list += (list.empty() ? "" : ", ") + std::string(entry.name);
    return list;
}
