/*
 * Holds the storage behind the VISA session layer: the resource tables, the session handles, the
 * selection, the serial parameters and the list of refused ports. The numbers and handles are
 * atomics, so one can be read or written alone from several threads, but nothing here makes a
 * group of them change together, and the tables take no lock. The refusal list has its own mutex
 * and is exchanged as a whole. ResetVisaState closes the sessions first, then returns this state
 * to its start values.
 */
#include "visa_state.h"

#include <mutex>

#include "link/visa/visa_config.h"
#include "visa_internal.h"
#include "visa_session.h"

namespace {
// Get returns a reference, so an index out of range needs an empty string that outlives the call.
const std::string kEmpty;
std::mutex g_refusalsMutex;
std::vector<PortRefusal> g_refusals;
}  // namespace

void ResourceTable::Set(std::size_t index, const std::string& text) {
    // Index 10 is dropped here, and so is a negative int, which becomes a huge value as
    // std::size_t.
    if (index >= entries_.size()) return;
    entries_[index] = text;
}

const std::string& ResourceTable::Get(std::size_t index) const {
    return index < entries_.size() ? entries_[index] : kEmpty;
}

void ResourceTable::Clear() {
    for (std::string& e : entries_) e.clear();
}

ResourceTable UsbNames;
ResourceTable UsbIdns;
ResourceTable SerialNames;
ResourceTable SerialIdns;
std::atomic<int> UsbCount{0};
std::atomic<int> SerialCount{0};
std::atomic<int> UsbScanStatus{0};
std::atomic<int> SerialScanStatus{0};
std::atomic<int> VisaStatus{0};
std::atomic<int> RetryCount{0};

std::atomic<ViSession> DefaultRm{VI_NULL};
std::atomic<ViSession> InstrSession{VI_NULL};
std::atomic<ViSession> SerialRm{VI_NULL};
std::atomic<ViSession> SerialProbe{VI_NULL};

std::atomic<int> ResourceChosen{-1};
std::atomic<int> UsbIndex{0};
std::atomic<int> SerialIndex{0};

std::atomic<int> BaudIndex{serial_defaults::kBaudIndex}, BaudChosen{0};
std::atomic<int> DataBitsIndex{serial_defaults::kDataBitsIndex}, DataBitsChosen{0};
std::atomic<int> ParityIndex{serial_defaults::kParityIndex}, ParityChosen{0};
std::atomic<int> StopBitsIndex{serial_defaults::kStopBitsIndex}, StopBitsChosen{0};

// The index words hold positions in these tables, not values: BaudIndex 7 means 115200. Reordering
// a table moves the meaning of serial_defaults too.
const SerialParamEntry BaudTable[8] = {{"1200", 1200},   {"2400", 2400},   {"4800", 4800},   {"9600", 9600},
                                       {"19200", 19200}, {"38400", 38400}, {"57600", 57600}, {"115200", 115200}};
const SerialParamEntry DataBitsTable[4] = {{"5", 5}, {"6", 6}, {"7", 7}, {"8", 8}};
const SerialParamEntry ParityTable[3] = {
    {"None", VI_ASRL_PAR_NONE}, {"Odd", VI_ASRL_PAR_ODD}, {"Even", VI_ASRL_PAR_EVEN}};
const SerialParamEntry StopBitsTable[2] = {{"1", VI_ASRL_STOP_ONE}, {"2", VI_ASRL_STOP_TWO}};

std::vector<PortRefusal> SerialRefusals() {
    // The copy is made under the lock, so a caller can walk its list while a scan stores a new
    // one.
    std::lock_guard<std::mutex> lock(g_refusalsMutex);
    return g_refusals;
}

void SetSerialRefusals(std::vector<PortRefusal> refusals) {
    std::lock_guard<std::mutex> lock(g_refusalsMutex);
    g_refusals = std::move(refusals);
}

void ApplySerialDefaults() {
    struct Param {
        std::atomic<int>& index;
        const std::atomic<int>& chosen;
        int fallback;
    };
    const Param params[] = {{BaudIndex, BaudChosen, serial_defaults::kBaudIndex},
                            {DataBitsIndex, DataBitsChosen, serial_defaults::kDataBitsIndex},
                            {ParityIndex, ParityChosen, serial_defaults::kParityIndex},
                            {StopBitsIndex, StopBitsChosen, serial_defaults::kStopBitsIndex}};
    for (const Param& p : params) {
        // With BaudChosen 0, a BaudIndex of 3 goes back to 7; with BaudChosen 1 it stays 3 (9600).
        if (p.chosen == 0) p.index = p.fallback;
    }
}

void ResetVisaState() {
    // Must come before the handles below are overwritten with VI_NULL, which loses their values.
    visa::CloseAllSessions();
    for (ResourceTable* t : {&UsbNames, &UsbIdns, &SerialNames, &SerialIdns}) t->Clear();
    SetSerialRefusals({});
    for (std::atomic<int>* w :
         {&UsbCount, &SerialCount, &UsbScanStatus, &SerialScanStatus, &VisaStatus, &RetryCount, &UsbIndex, &SerialIndex,
          &BaudChosen, &DataBitsChosen, &ParityChosen, &StopBitsChosen}) {
        *w = 0;
    }
    for (std::atomic<ViSession>* s : {&DefaultRm, &InstrSession, &SerialRm, &SerialProbe}) *s = VI_NULL;
    ResourceChosen = -1;
    BaudIndex = serial_defaults::kBaudIndex;
    DataBitsIndex = serial_defaults::kDataBitsIndex;
    ParityIndex = serial_defaults::kParityIndex;
    StopBitsIndex = serial_defaults::kStopBitsIndex;
    SetReconnectPauseMsForTest(kReconnectPauseMs);
    ResetSameMeterCheck();
}
