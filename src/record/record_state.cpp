/*
 * Defines the process-wide words of the recording and the export with their values before the
 * first Record command: nothing active, Stop disabled, no loop requested.
 */
#include "record_state.h"

#include "file/record_file.h"

ProcessWord<std::string> RecordFilePath;
ProcessWord<std::int64_t> RecordSpanStart{0};
ProcessWord<int> RecordStopped{0};
ProcessWord<int> RecordActive{0};
ProcessWord<int> StopMenuDisabled{1};
ProcessWord<int> RecordFileErrorShown{0};
ProcessWord<std::atomic<int>> RecordOneRun{0};
ProcessWord<std::atomic<int>> DefaultAutoRun{0};
ProcessWord<std::atomic<int>> ConfigAutoRun{0};
ProcessWord<std::string> ExportFilePath;
