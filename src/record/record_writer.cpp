/*
 * Turns a meter reply into one line of the working file, and ends that file under its final name.
 * RecordReading normalises the reply before it touches the file, so a failed query opens nothing;
 * RotateWorkingFile applies the time limit and leaves closing and renaming to FinishWorkingFile.
 */
#include "record_writer.h"

#include <cerrno>
#include <optional>
#include <vector>

#include "file/record_file.h"
#include "file/record_format.h"
#include "file/record_names.h"
#include "reading_rules.h"

namespace {

constexpr char kDualLinePrefix[] = " ";
constexpr std::int64_t kSecondsPerHour = 3600;

}  // namespace

RecordResult RecordReading(const std::string& workingPath, const RecordReadingInput& input) {
    const std::optional<ReadingValues> reading =
        NormaliseReading(input.reply, input.dual, input.linkKind, input.modelClass, input.decimalComma);
    if (!reading) return {RecordOutcome::LeftEarly};
    if (OpenRecordFile(workingPath) != 1) return {RecordOutcome::LeftEarly, errno};
    const bool firstLine = RecordFileLength() == 0;
    const std::string prefix = firstLine ? RecordHeader(input.dual) : (input.dual ? kDualLinePrefix : "");
    const std::vector<std::string> columns =
        RecordColumns(*reading, input.function, input.dual, input.dualFunctionName, input.ohmText);
    // Nothing has been written yet, so when the first reading is skipped the header goes out with
    // the next line that is written.
    if (AllColumnsEmpty(columns)) return {RecordOutcome::Skipped};
    return {RecordOutcome::Written, WriteRecordLine(BuildRecordLine(prefix, RecordTimestamp(), columns))};
}

int FinishWorkingFile(const std::string& workingPath, const platform::LocalTime& now, std::string* finalName) {
    CloseRecordFile();
    // A taken name would leave the working file to collect the next recording as well:
    // the first free numbered name instead. The rename itself never replaces, so a name
    // taken meanwhile is skipped too.
    const std::string named = FinalRecordName(workingPath, now);
    int error = 0;
    for (int n = 1; n <= kMostRecordNames; ++n) {
        *finalName = NumberedRecordName(named, n);
        MoveFileRetry(workingPath, *finalName, kRenameRetries, kRenamePauseMs, &error);
        // Only a taken name leads to the next number. If all kMostRecordNames names are taken,
        // EEXIST is returned.
        if (error != EEXIST) break;
    }
    return error;
}

bool RotateWorkingFile(const std::string& workingPath, const RecordTime& now, int intervalMs, std::int64_t* spanStart) {
    // With a span of one hour, 3599 seconds after spanStart keeps the file and 3600 rotates it.
    if (now.seconds - *spanStart < static_cast<std::int64_t>(RotationSpanHours(intervalMs)) * kSecondsPerHour)
        return false;
    *spanStart = now.seconds;
    // spanStart has already moved, so a failed rename waits a whole span before the next attempt.
    std::string finalName;
    FinishWorkingFile(workingPath, now.local, &finalName);
    return true;
}
