#include <atomic>
#include <mutex>

#include "common/shared_state.h"
#include "platform/time_base.h"
#include "visa_internal.h"
#include "visa_session.h"
#include "visa_state.h"

namespace {
constexpr int kMaxRetries = 15;
std::atomic<unsigned> g_pauseMs{kReconnectPauseMs};
std::atomic<int> g_pauseCount{0};
std::mutex g_probedMutex;
std::string g_probed;  // the resource a scan is asking; empty otherwise

// The value at a combo-box position. A position outside the table gives 0, which the
// session refuses for baud, data bits and stop bits (and takes as no parity).
template <std::size_t N>
ViAttrState ParamValue(const SerialParamEntry (&table)[N], int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? static_cast<ViAttrState>(table[index].value) : 0;
}

// One open attempt on the chosen resource; a serial port is opened after a short pause and
// gets its line parameters.
void OpenAttempt() {
    if (UseSerial == 1) {
        Delay();
        VisaStatus = OpenChosen(0);
        if (VisaStatus >= VI_SUCCESS) ApplySerialParams(InstrSession);
    } else {
        VisaStatus = OpenChosen(0);
    }
}
}  // namespace

ProbedResource::ProbedResource(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_probedMutex);
    g_probed = name;
}

ProbedResource::~ProbedResource() {
    std::lock_guard<std::mutex> lock(g_probedMutex);
    g_probed.clear();
}

std::string ChosenResource() {
    {
        std::lock_guard<std::mutex> lock(g_probedMutex);
        if (!g_probed.empty()) return g_probed;
    }
    const bool serial = UseSerial == 1;
    const ResourceTable& table = serial ? SerialNames : UsbNames;
    const int index = ResourceChosen == -1 ? 0 : (serial ? SerialIndex : UsbIndex).load();
    return index < 0 ? std::string() : table.Get(static_cast<std::size_t>(index));
}

ViStatus OpenChosen(ViUInt32 openTimeoutMs) {
    // The session being replaced is closed first, so a reconnect never leaks a descriptor
    // nor holds the same port twice.
    if (InstrSession != VI_NULL) viClose(InstrSession.exchange(VI_NULL));
    // Another device took the meter's port: it is not ours to open.
    if (OtherDeviceOnPort()) return VI_ERROR_RSRC_NFOUND;
    ViSession session = VI_NULL;
    const std::string name = ChosenResource();
    const ViStatus status = viOpen(DefaultRm, name.c_str(), VI_NULL, openTimeoutMs, &session);
    InstrSession = session;
    return status;
}

void SetEndOut() { viSetAttribute(InstrSession, VI_ATTR_ASRL_END_OUT, VI_ASRL_END_TERMCHAR); }

void ApplySerialParams(ViSession session) {
    viSetAttribute(session, VI_ATTR_ASRL_BAUD, ParamValue(BaudTable, BaudIndex));
    viSetAttribute(session, VI_ATTR_ASRL_DATA_BITS, ParamValue(DataBitsTable, DataBitsIndex));
    viSetAttribute(session, VI_ATTR_ASRL_PARITY, ParamValue(ParityTable, ParityIndex));
    viSetAttribute(session, VI_ATTR_ASRL_STOP_BITS, ParamValue(StopBitsTable, StopBitsIndex));
}

void VisaReconnect() {
    // A time-out leaves the port as it was (the reopen follows it at once); any other
    // failure may mean it was lost, and a lost serial port's name can have gone to another
    // device since.
    const bool mayBeLost = VisaStatus != VI_ERROR_TMO;
    ReopenChosen();
    if (mayBeLost && VisaStatus >= VI_SUCCESS) CheckSameMeter();
}

void ReopenChosen() {
    if (UseSerial == 1) {
        VisaStatus = SerialScanStatus.load();
        DefaultRm = SerialRm.load();
        ApplySerialDefaults();
    }
    OpenAttempt();
    while (VisaStatus < VI_SUCCESS && RetryCount < kMaxRetries) {
        ViSession rm = VI_NULL;
        viOpenDefaultRM(&rm);
        DefaultRm = rm;
        OpenAttempt();
        if (VisaStatus < VI_SUCCESS) {
            viClose(InstrSession.exchange(VI_NULL));
            ++RetryCount;
            ++g_pauseCount;
            platform::Pause(g_pauseMs);
            viClose(DefaultRm);
        }
    }
    RetryCount = 0;
}

void SetReconnectPauseMsForTest(unsigned ms) { g_pauseMs = ms; }
int ReconnectPauseCount() { return g_pauseCount; }
