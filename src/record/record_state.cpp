#include "record_state.h"

#include "file/record_file.h"

std::string RecordFilePath;
std::int64_t RecordSpanStart = 0;
int RecordStopped = 0;
int RecordActive = 0;
int StopMenuDisabled = 1;
int RecordFileErrorShown = 0;
std::atomic<int> RecordOneRun{0};
std::atomic<int> DefaultAutoRun{0};
std::atomic<int> ConfigAutoRun{0};
std::string ExportFilePath;

void ResetRecordStateForTest() {
    CloseRecordFile();
    RecordFilePath.clear();
    RecordSpanStart = 0;
    RecordStopped = 0;
    RecordActive = 0;
    StopMenuDisabled = 1;
    RecordFileErrorShown = 0;
    RecordOneRun = 0;
    DefaultAutoRun = 0;
    ConfigAutoRun = 0;
    ExportFilePath.clear();
}
