#pragma once
// How one "MEAS?" reply becomes the value columns of a record line.
#include <optional>
#include <string>
#include <vector>

struct ReadingValues {
    std::string primary;
    std::string secondary;  // dual readings only
};

// The value text(s) of a reply by link and model class, with the decimal comma applied on
// the VISA link, then the rejection rule ("--" for a value holding a unit or a mark). No
// value holds a control byte (CR, LF, tab, ...): those at its ends are dropped (the CR
// of a CR LF end on any class), one inside becomes a space.
// nullopt for a blank reply (a failed query on either link): nothing is recorded and the
// handler leaves at once.
std::optional<ReadingValues> NormaliseReading(const std::string& reply, bool dual, int linkKind, int modelClass,
                                              bool decimalComma);

// True when value holds any of the marks that make a reading unrecordable.
bool IsRejectedValue(const std::string& value);

// The value columns of a reading: all "--" but the column of function (the primary);
// for a dual reading then the secondary in the column dualFunctionName names. With
// ohmText (default mode), the ohm sign of a Res value is written "ohm".
std::vector<std::string> RecordColumns(const ReadingValues& reading, int function, bool dual,
                                       const std::string& dualFunctionName, bool ohmText);

// The span of a record file in hours for the dialog's interval: interval / 72 when that
// is 1 to 7, else 8.
int RotationSpanHours(int intervalMs);
