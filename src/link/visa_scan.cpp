#include <algorithm>
#include <cstdlib>

#include "visa_internal.h"
#include "visa_session.h"
#include "visa_state.h"

namespace {

constexpr int kIdentityRepeats = 3;

// A new resource manager into rm; without one nothing of the link can work, so the
// process ends at once. (Our own manager always opens.)
void OpenManager(std::atomic<ViSession>& rm) {
    ViSession session = VI_NULL;
    if (viOpenDefaultRM(&session) < VI_SUCCESS) std::_Exit(1);
    rm = session;
}

// The resource manager of an earlier scan is closed with what it opened, unless the
// instrument session now depends on it.
void CloseEarlierManager(std::atomic<ViSession>& rm, ViSession inUse) {
    const ViSession old = rm.exchange(VI_NULL);
    if (old != VI_NULL && old != inUse) viClose(old);
}

// Counts are kept to what the tables hold; further resources are ignored.
int TableCount(ViUInt32 found) {
    return static_cast<int>(std::min<ViUInt32>(found, link_tables::kEntries));
}

std::string QueryIdentity() {
    std::string reply;
    for (int i = 0; i < kIdentityRepeats; ++i) reply = VisaQuery("*IDN?");
    return reply;
}

struct ScanTables {
    std::atomic<ViSession>& rm;     // the manager this scan opens
    std::atomic<ViSession>& other;  // the other scan's manager, left alone
    const char* pattern;
    ResourceTable& names;
    ResourceTable& idns;
    std::atomic<int>& count;
};

// Opens a fresh manager, finds the pattern's resources and calls probe(i, name) on each
// one the table keeps; entry 0 is " " when none was found. Returns the find's status.
template <typename Probe>
ViStatus RunScan(const ScanTables& scan, Probe probe) {
    CloseEarlierManager(scan.rm, scan.other);
    OpenManager(scan.rm);
    scan.names.Clear();
    scan.idns.Clear();
    ViFindList list = VI_NULL;
    ViUInt32 found = 0;
    ViChar name[VI_FIND_BUFLEN];
    const ViStatus status = viFindRsrc(scan.rm, scan.pattern, &list, &found, name);
    scan.count = TableCount(found);
    for (int i = 0; i < scan.count; ++i) {
        if (i > 0) viFindNext(list, name);
        scan.names.Set(i, name);
        probe(i, name);
    }
    if (scan.count == 0) scan.names.Set(0, " ");
    viClose(list);
    return status;
}

// Opens each meter in turn and asks for its identity; the session stays on the last one.
int ScanUsb() {
    const ViStatus find = RunScan({DefaultRm, SerialRm, "USB?*INSTR", UsbNames, UsbIdns, UsbCount},
                                  [](int i, const char* name) {
                                      if (InstrSession != VI_NULL) viClose(InstrSession.exchange(VI_NULL));
                                      ViSession session = VI_NULL;
                                      viOpen(DefaultRm, name, VI_NULL, 0, &session);
                                      InstrSession = session;
                                      UsbIdns.Set(i, QueryIdentity());
                                  });
    // The status of the last operation: the find, or the last identity query.
    if (UsbCount == 0) VisaStatus = find;
    UsbScanStatus = VisaStatus.load();
    return UsbScanStatus;
}

// Each port gets the line parameters once and is closed again; ports have no identity.
int ScanSerial() {
    bool defaultsApplied = false;
    const ViStatus find = RunScan({SerialRm, DefaultRm, "ASRL?*INSTR", SerialNames, SerialIdns, SerialCount},
                                  [&](int, const char* name) {
                                      if (!defaultsApplied) ApplySerialDefaults();
                                      defaultsApplied = true;
                                      ViSession probe = VI_NULL;
                                      if (viOpen(SerialRm, name, VI_NULL, 0, &probe) >= VI_SUCCESS) {
                                          SerialProbe = probe;
                                          ApplySerialParams(probe);
                                          viClose(SerialProbe.exchange(VI_NULL));
                                      }
                                  });
    SerialScanStatus = SerialCount >= 1 ? VI_SUCCESS : find;
    return SerialScanStatus;
}

}  // namespace

int VisaScan(int kind) {
    if (kind == scan_kind::Usb) return ScanUsb();
    if (kind == scan_kind::Serial) return ScanSerial();
    return VI_ERROR_INV_EXPR;
}
