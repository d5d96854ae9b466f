#include "record_format.h"

#include <iterator>

#include "common/codes.h"

namespace {

struct Column {
    const char* name;  // as the Dual list names a secondary function
    const char* unit;  // the unit of its values, in the header after the name
    int function;      // the function code recorded in it
};

// In file order; a dual recording has all but the last.
const Column kColumns[] = {
    {"DCV", "V", function_code::Dcv},     {"ACV", "V", function_code::Acv},    {"DCI", "A", function_code::Dci},
    {"ACI", "A", function_code::Aci},     {"Freq", "Hz", function_code::Freq}, {"Period", "s", function_code::Period},
    {"Res", "ohm", function_code::Res},   {"Cap", "F", function_code::Cap},    {"Temp", "K", function_code::Temp},
    {"Diode", "V", function_code::Diode},
};
static_assert(std::size(kColumns) == kSingleColumnCount);

// The secondary display offers DCV to Freq, the first five columns.
constexpr int kSecondaryColumns = 5;

}  // namespace

int RecordColumnCount(bool dual) { return dual ? kDualColumnCount : kSingleColumnCount; }

std::string RecordHeader(bool dual) {
    std::string header = "Date/Time";
    for (int i = 0; i < RecordColumnCount(dual); ++i)
        header += std::string("\t") + kColumns[i].name + "(" + kColumns[i].unit + ")";
    return header + "\n";
}

int RecordColumnOf(int function, bool dual) {
    for (int i = 0; i < RecordColumnCount(dual); ++i) {
        if (kColumns[i].function == function) return i;
    }
    return -1;
}

const char* RecordColumnName(int column) {
    return column >= 0 && column < kSingleColumnCount ? kColumns[column].name : "";
}

const char* RecordColumnUnit(int column) {
    return column >= 0 && column < kSingleColumnCount ? kColumns[column].unit : "";
}

int RecordColumnOfName(const std::string& name) {
    for (int i = 0; i < kSecondaryColumns; ++i) {
        if (name == kColumns[i].name) return i;
    }
    return -1;
}

std::vector<std::string> EmptyRecordColumns(bool dual) {
    return std::vector<std::string>(static_cast<std::size_t>(RecordColumnCount(dual)), kEmptyColumn);
}

bool AllColumnsEmpty(const std::vector<std::string>& columns) {
    for (const std::string& c : columns) {
        if (c != kEmptyColumn) return false;
    }
    return true;
}

std::string BuildRecordLine(const std::string& prefix, const std::string& timestamp,
                            const std::vector<std::string>& columns) {
    std::string line = prefix + timestamp;
    for (const std::string& c : columns) line += "\t" + c;
    return line + "\n";
}
