/*
 * Builds the text of a record file from the function rows: header, column lookups and finished
 * lines. The rows set the column order, so header and values line up only when both use the same
 * dual flag. A reading fills the vector from EmptyRecordColumns by index, then BuildRecordLine
 * joins it.
 */
#include "record_format.h"

#include "common/codes.h"
#include "common/function_rows.h"

namespace {

using function_rows::FunctionOfRecordColumn;
using function_rows::RowOf;

// The secondary display offers DCV to Freq, the first five columns.
constexpr int kSecondaryColumns = 5;

// Columns are in file order; a dual recording has all but the last. The rows' texts are
// literals, so each view ends in a NUL.
const char* ColumnName(int column) { return RowOf(FunctionOfRecordColumn(column))->name.data(); }
const char* ColumnUnit(int column) { return RowOf(FunctionOfRecordColumn(column))->recordUnit.data(); }

}  // namespace

int RecordColumnCount(bool dual) { return function_rows::RecordColumnCount(dual); }

std::string RecordHeader(bool dual) {
    std::string header = "Date/Time";
    for (int i = 0; i < RecordColumnCount(dual); ++i)
        header += std::string("\t") + ColumnName(i) + "(" + ColumnUnit(i) + ")";
    return header + "\n";
}

int RecordColumnOf(int function, bool dual) {
    const function_rows::FunctionRow* row = RowOf(function);
    // With dual set, Diode at column 9 fails the bound of 9 and gives -1.
    return row != nullptr && row->recordColumn < RecordColumnCount(dual) ? row->recordColumn : -1;
}

const char* RecordColumnName(int column) {
    // The range check comes first because ColumnName dereferences its row unchecked; the single
    // count admits Diode too.
    return column >= 0 && column < RecordColumnCount(false) ? ColumnName(column) : "";
}

const char* RecordColumnUnit(int column) {
    return column >= 0 && column < RecordColumnCount(false) ? ColumnUnit(column) : "";
}

int RecordColumnOfName(const std::string& name) {
    for (int i = 0; i < kSecondaryColumns; ++i) {
        if (name == ColumnName(i)) return i;
    }
    return -1;
}

std::vector<std::string> EmptyRecordColumns(bool dual) {
    return std::vector<std::string>(static_cast<std::size_t>(RecordColumnCount(dual)), kEmptyColumn);
}

// True for an empty vector as well.
bool AllColumnsEmpty(const std::vector<std::string>& columns) {
    for (const std::string& c : columns) {
        if (c != kEmptyColumn) return false;
    }
    return true;
}

std::string BuildRecordLine(const std::string& prefix, const std::string& timestamp,
                            const std::vector<std::string>& columns) {
    std::string line = prefix + timestamp;
    // An empty value still gets its tab, so the columns after it keep their place.
    for (const std::string& c : columns) line += "\t" + c;
    return line + "\n";
}
