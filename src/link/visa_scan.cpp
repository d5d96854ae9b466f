#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/diagnostics.h"
#include "link/visa/visa_config.h"
#include "scan_problems.h"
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

// Opens a fresh manager, finds the pattern's resources and calls probe(i, name) on each one
// in turn; a resource the probe keeps (true) becomes entry i, until the table is full.
// Entry 0 is " " when none was kept. Returns the find's status.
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
    int kept = 0;
    for (ViUInt32 i = 0; i < found && kept < static_cast<int>(link_tables::kEntries); ++i) {
        if (i > 0) viFindNext(list, name);
        scan.names.Set(static_cast<std::size_t>(kept), name);
        if (probe(kept, name)) ++kept;
        else scan.names.Set(static_cast<std::size_t>(kept), "");
    }
    scan.count = kept;
    if (kept == 0) scan.names.Set(0, " ");
    viClose(list);
    return status;
}

// Opens each meter in turn and asks for its identity; the session stays on the last one.
int ScanUsb() {
    const ViStatus find =
        RunScan({DefaultRm, SerialRm, "USB?*INSTR", UsbNames, UsbIdns, UsbCount}, [](int i, const char* name) {
            if (InstrSession != VI_NULL) viClose(InstrSession.exchange(VI_NULL));
            ViSession session = VI_NULL;
            viOpen(DefaultRm, name, VI_NULL, 0, &session);
            InstrSession = session;
            const ProbedResource asking(name);
            UsbIdns.Set(static_cast<std::size_t>(i), QueryIdentity());
            return true;
        });
    // The status of the last operation: the find, or the last identity query.
    if (UsbCount == 0) VisaStatus = find;
    UsbScanStatus = VisaStatus.load();
    return UsbScanStatus;
}

// Each port gets the line parameters once and is closed again (which gives it back its own
// settings); ports have no identity. A port another program holds is left alone and out of
// the table; every port that could not be opened is noted with why.
int ScanSerial() {
    bool defaultsApplied = false;
    std::vector<PortRefusal> refusals;
    const ViStatus find =
        RunScan({SerialRm, DefaultRm, "ASRL?*INSTR", SerialNames, SerialIdns, SerialCount}, [&](int, const char* name) {
            if (!defaultsApplied) ApplySerialDefaults();
            defaultsApplied = true;
            ViSession probe = VI_NULL;
            const ViStatus open = viOpen(SerialRm, name, VI_NULL, 0, &probe);
            if (open < VI_SUCCESS) {
                refusals.push_back({name, open, visa::LastOpenErrno()});
                Diagnose(DiagnosticArea::Link,
                         std::string("serial scan: ") + name + " refused: " + std::strerror(refusals.back().error));
                return open != VI_ERROR_RSRC_BUSY;
            }
            SerialProbe = probe;
            ApplySerialParams(probe);
            viClose(SerialProbe.exchange(VI_NULL));
            return true;
        });
    SetSerialRefusals(std::move(refusals));
    // Ports found but every one held by another program: nothing to connect to.
    const ViStatus none = find >= VI_SUCCESS ? VI_ERROR_RSRC_BUSY : find;
    SerialScanStatus = SerialCount >= 1 ? VI_SUCCESS : none;
    return SerialScanStatus;
}

}  // namespace

int VisaScan(int kind) {
    if (kind == scan_kind::Usb) {
        CheckUsbNodes();  // before the scan opens its meters
        return ScanUsb();
    }
    if (kind == scan_kind::Serial) return ScanSerial();
    return VI_ERROR_INV_EXPR;
}
