#pragma once
// The lines of a record file: the header of each recording kind and the value columns.
// Single readings have ten value columns, dual readings nine (no Diode), as the function
// rows number them.
#include <string>
#include <vector>

constexpr char kEmptyColumn[] = "--";

int RecordColumnCount(bool dual);

// "Date/Time\tDCV(V)\t...\n" for the recording kind.
std::string RecordHeader(bool dual);

// The value column of a function code (CurrentFunction) in that kind, -1 for none (Cont;
// Diode in a dual recording).
int RecordColumnOf(int function, bool dual);

// The name of a value column ("DCV", ...) and the unit of its readings ("V", "ohm", ...),
// as its header gives them; "" for no column.
const char* RecordColumnName(int column);
const char* RecordColumnUnit(int column);

// The column a secondary reading goes to, by the Dual list's text: "DCV", "ACV", "DCI",
// "ACI" or "Freq"; -1 for any other text.
int RecordColumnOfName(const std::string& name);

// The columns of one reading before any value is put in: all "--".
std::vector<std::string> EmptyRecordColumns(bool dual);
bool AllColumnsEmpty(const std::vector<std::string>& columns);

// prefix + timestamp + "\t" + column for each column + "\n".
std::string BuildRecordLine(const std::string& prefix, const std::string& timestamp,
                            const std::vector<std::string>& columns);
