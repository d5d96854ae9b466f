// The one test reset: it sees every subsystem, so it lives beside the application and is
// linked by the tests only.
#include "common/process_state.h"

#include <QCoreApplication>

#include "acquire/display_state.h"
#include "acquire/display_text.h"
#include "acquire/pollers.h"
#include "app/dialog_defaults.h"
#include "app/menu_state.h"
#include "common/shared_state.h"
#include "link/lan_link.h"
#include "link/scan_problems.h"
#include "link/visa/visa_config.h"
#include "link/visa_state.h"
#include "link/wire_trace.h"
#include "platform/time_base.h"
#include "record/record_state.h"
#include "trend/trend_store.h"

bool ResetProcessStateForTest(unsigned pollerTimeoutMs) {
    // The pollers read the state and post replies: they go first.
    const bool stopped = StopAllPollersForTest(pollerTimeoutMs);
    // Replies still queued for a window would change the state after the reset.
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    ResetSharedState();
    ResetMenuState();
    ResetDisplayState();
    SetDisplayTextCacheEnabled(true);
    ResetPollState();
    ResetLanForTest();
    ResetVisaState();
    visa::ResetConfig();
    SetWireTraceFile("");
    ResetRecordStateForTest();
    ResetScanProblems();
    ResetDialogLanAddress();
    trend::Store().Clear();
    platform::ResetTimeScaleForTest();
    return stopped;
}
