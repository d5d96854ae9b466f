#pragma once
// One reading into the working file, and the end of a working file under its final name:
// the steps the window's recording and the logger share. Free of Qt; the caller shows
// the errors its own way.
#include <cstdint>
#include <string>

#include "file/record_clock.h"
#include "platform/local_time.h"

struct RecordReadingInput {
    std::string reply;             // the kept "MEAS?" reply of one query group
    bool dual = false;             // DualOn
    int linkKind = 0;              // LinkKind
    int modelClass = 0;            // ModelClass
    int function = 0;              // CurrentFunction
    std::string dualFunctionName;  // the Dual list's text (names the secondary's column)
    bool decimalComma = false;
    bool ohmText = false;  // default mode writes the ohm sign of Res as "ohm"
};

enum class RecordOutcome {
    Written,    // one line appended, or (error set) its write failed
    Skipped,    // nothing to write: Cont, or a rejected reading
    LeftEarly,  // a failed query, or (error set) the file not open: the request stays for the next reading
};
struct RecordResult {
    RecordOutcome outcome;
    int error = 0;  // the system error number of a failed open or write
};

// Normalises the reply and appends its line (with the header when the file is empty) to
// workingPath.
RecordResult RecordReading(const std::string& workingPath, const RecordReadingInput& input);

// Closes the working file and renames it to its final name for now, or, when that name
// is taken, to the first free NumberedRecordName; the system error number, 0 when moved.
// finalName gets the name it was moved to (the last one tried on failure).
int FinishWorkingFile(const std::string& workingPath, const platform::LocalTime& now, std::string* finalName);

// The rotation check done for every reading: when the span of spanStart has run out
// (RotationSpanHours of intervalMs), the working file is finished (a failure is silent)
// and spanStart moves to now. True when it rotated.
bool RotateWorkingFile(const std::string& workingPath, const RecordTime& now, int intervalMs, std::int64_t* spanStart);
