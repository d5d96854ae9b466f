#pragma once
// Process-wide state of the VISA session layer, with the names the rest of the program
// uses. The connection dialog writes the selection fields; the scan fills the tables.
#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "common/process_word.h"
#include "link/visa/visa_api.h"

namespace link_tables {
constexpr std::size_t kEntries = 10;  // resources per table
}  // namespace link_tables

// A table of 10 entries. Each keeps its whole text: a resource name is opened again as it
// was found, and the class digit sits at the end of an identity reply. An eleventh entry is
// ignored. Each table is a process word of its own, empty at start.
class ResourceTable final : public ProcessWordEntry {
public:
    ResourceTable() = default;
    void Set(std::size_t index, const std::string& text);
    const std::string& Get(std::size_t index) const;
    void Clear();

    void Reset() override { Clear(); }
    void Disturb() override;
    bool AtStart() const override;

private:
    std::array<std::string, link_tables::kEntries> entries_;
};

extern ResourceTable UsbNames;
extern ResourceTable UsbIdns;
extern ResourceTable SerialNames;
extern ResourceTable SerialIdns;
// Resources listed by the last scan, at most the 10 the tables hold.
extern ProcessWord<std::atomic<int>> UsbCount;
extern ProcessWord<std::atomic<int>> SerialCount;
extern ProcessWord<std::atomic<int>> UsbScanStatus;
extern ProcessWord<std::atomic<int>> SerialScanStatus;
extern ProcessWord<std::atomic<int>> VisaStatus;
extern ProcessWord<std::atomic<int>> RetryCount;

// Sessions (VI_NULL when not open). DefaultRm is the manager the instrument session is
// opened from; SerialRm the one the serial scan opened; SerialProbe the port the serial
// scan has open for a moment.
extern ProcessWord<std::atomic<ViSession>> DefaultRm;
extern ProcessWord<std::atomic<ViSession>> InstrSession;
extern ProcessWord<std::atomic<ViSession>> SerialRm;
extern ProcessWord<std::atomic<ViSession>> SerialProbe;

// Selection (connection dialog).
extern ProcessWord<std::atomic<int>> ResourceChosen;  // -1: use entry 0; 1: use UsbIndex / SerialIndex
extern ProcessWord<std::atomic<int>> UsbIndex;
extern ProcessWord<std::atomic<int>> SerialIndex;

// Serial line parameters: combo-box positions, each with its "picked by the user" flag.
extern ProcessWord<std::atomic<int>> BaudIndex, BaudChosen;
extern ProcessWord<std::atomic<int>> DataBitsIndex, DataBitsChosen;
extern ProcessWord<std::atomic<int>> ParityIndex, ParityChosen;
extern ProcessWord<std::atomic<int>> StopBitsIndex, StopBitsChosen;

struct SerialParamEntry {
    const char* label;  // shown in the dialog's combo box
    int value;          // value set on the session
};
extern const SerialParamEntry BaudTable[8];      // "1200" .. "115200"
extern const SerialParamEntry DataBitsTable[4];  // "5" .. "8"
extern const SerialParamEntry ParityTable[3];    // "None" 0, "Odd" 1, "Even" 2
extern const SerialParamEntry StopBitsTable[2];  // "1" 10, "2" 20

// A port the last serial scan could not open: its resource name, the status of the open
// and its errno (LastOpenErrno). A port another program holds (VI_ERROR_RSRC_BUSY, EBUSY)
// is left out of SerialNames; one that fails otherwise (EACCES: no permission) is listed.
struct PortRefusal {
    std::string resource;
    int status;
    int error;
};
std::vector<PortRefusal> SerialRefusals();
void SetSerialRefusals(std::vector<PortRefusal> refusals);

// The line a serial connect uses unless the user picks otherwise, as positions in the
// tables above: 115200 baud, 8 data bits, no parity, 1 stop bit. The connection dialog
// selects the same positions when it fills its lists.
namespace serial_defaults {
inline constexpr int kBaudIndex = 7;
inline constexpr int kDataBitsIndex = 3;
inline constexpr int kParityIndex = 0;
inline constexpr int kStopBitsIndex = 0;
}  // namespace serial_defaults

// Resets every index whose flag is 0 to its default (serial_defaults).
void ApplySerialDefaults();

// For tests: closes every VISA session and forgets the refusals; the tables, the selection,
// the serial parameters and the counters go back with the process words; the lock stays.
void CloseVisaForTest();
