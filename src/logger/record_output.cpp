// --out: the record file as the window's default recording writes it.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "reading_output.h"
#include "record/file/record_clock.h"
#include "record/file/record_file.h"
#include "record/file/record_names.h"
#include "record/record_writer.h"

namespace {

// The window's default recording spans its files by the dialog's interval, which stays 0
// until a configured run is started: the longest span.
constexpr int kDefaultRecordingIntervalMs = 0;

class RecordOutput : public ReadingOutput {
public:
    RecordOutput(const std::string& chosenPath, bool decimalComma)
        : workingPath_(WorkingRecordPath(chosenPath)), decimalComma_(decimalComma), spanStart_(RecordNow().seconds) {}

    bool Take(const std::string& reply, const ReadingContext& context) override {
        RotateWorkingFile(workingPath_, RecordNow(), kDefaultRecordingIntervalMs, &spanStart_);
        RecordReadingInput input{.reply = reply,
                                 .dual = context.dual,
                                 .linkKind = context.linkKind,
                                 .modelClass = context.modelClass,
                                 .function = context.function,
                                 .dualFunctionName = context.secondaryName,
                                 .decimalComma = decimalComma_,
                                 .ohmText = true};  // as the default recording writes Res
        const RecordResult result = RecordReading(workingPath_, input);
        if (result.error != 0) {
            std::fprintf(stderr, "multavi-log: cannot %s %s: %s\n",
                         result.outcome == RecordOutcome::LeftEarly ? "open" : "write to", workingPath_.c_str(),
                         std::strerror(result.error));
            return false;
        }
        return true;
    }

    int Finish() override {
        if (RecordFileOpen != 1 && access(workingPath_.c_str(), F_OK) != 0) return 0;  // no reading: no file
        std::string finalName;
        const int error = FinishWorkingFile(workingPath_, RecordNow().local, &finalName);
        if (error == 0) {
            // A name taken by an earlier run of the same hour gives a numbered one: say which.
            std::fprintf(stderr, "multavi-log: saved %s\n", finalName.c_str());
            return 0;
        }
        std::fprintf(stderr, "multavi-log: cannot rename %s to %s: %s\n", workingPath_.c_str(), finalName.c_str(),
                     std::strerror(error));
        return 1;
    }

private:
    std::string workingPath_;
    bool decimalComma_;
    std::int64_t spanStart_;
};

}  // namespace

std::unique_ptr<ReadingOutput> MakeRecordOutput(const LoggerOptions& options) {
    return std::make_unique<RecordOutput>(options.outPath, options.decimalComma);
}
