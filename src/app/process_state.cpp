// The one test reset: it sees every subsystem, so it lives beside the application and is
// linked by the tests only.
#include "common/process_state.h"

#include <QCoreApplication>

#include "acquire/pollers.h"
#include "common/process_word.h"
#include "link/lan_link.h"
#include "link/scan_problems.h"
#include "link/visa/visa_config.h"
#include "link/visa_state.h"
#include "link/wire_trace.h"
#include "platform/time_base.h"
#include "record/file/record_file.h"
#include "trend/trend_store.h"

bool ResetProcessStateForTest(unsigned pollerTimeoutMs) {
    // The pollers read the state and post replies: they go first.
    const bool stopped = StopAllPollersForTest(pollerTimeoutMs);
    // Replies still queued for a window would change the state after the reset.
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // What is open is closed by the layer that opened it, before its handles go back.
    CloseLanForTest();
    CloseVisaForTest();
    SetWireTraceFile("");
    CloseRecordFile();
    // What a lock guards is emptied under that lock.
    visa::ResetConfig();
    ResetScanProblems();
    trend::Store().Clear();
    platform::ResetTimeScaleForTest();
    // Every process word back to the value it started with.
    ResetProcessWords();
    return stopped;
}
