#pragma once
// The simulated meter: a peer that speaks the meter's SCPI dialect over TCP (127.0.0.1
// only), a pseudo-terminal (serial) and a usbtmc-style fixture, keeps the meter's state,
// records every command it receives and misbehaves on demand. Every call is thread-safe.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/meter_state.h"

namespace sim {

enum class Transport { Tcp, Serial, Usb };

const char* TransportName(Transport t);

struct Fault {               // per transport; default = no fault
    int replyDelayMs = 0;    // wait before each reply
    bool silent = false;     // receive but never reply
    int dropAfter = -1;      // close the connection / hang up the pty after N exchanges (-1 never);
                             // an exchange is one command received, answered or not, counted
                             // per connection (per pseudo-terminal); a hung-up pty is replaced by
                             // a new one (SerialPath() changes, the USB node is re-pointed);
                             // 0: TCP closes at accept, a pty hangs up at its first command
                             // without answering it
    int longReplyBytes = 0;  // >0: pad every reply to this many bytes before its line end
    bool garbage = false;    // prefix replies with garbage bytes
    bool noLineEnd = false;  // replies without their "\n"
    int trickleMs = 0;       // >0: send each reply one byte at a time, this long apart
    int lateAckMaxMs = 0;    // >0: a class 3 acknowledgement "OK" goes out after a pause drawn
                             // at random from 0 to this many ms; the meter takes nothing else
                             // meanwhile, so its replies keep their order
};

// The bytes a garbage fault puts before a reply: invalid as UTF-8 and as code page 936.
inline constexpr char kGarbageBytes[] = "\xff\xfe\x1b\x7f";

struct TranscriptEntry {
    double seconds;  // since the simulator started
    Transport transport;
    std::string command;  // one command as received, its framing (CR, LF, NUL) removed
    std::string raw;      // the exact bytes of that command including framing
    bool known = true;    // false: the meter did not understand it (ignored, not answered)
    std::string reply;    // the reply text as the meter made it, without its line end and
                          // before any fault shaped it; "" when the command has none
};

class Simulator {
public:
    Simulator();
    ~Simulator();  // stops everything, joins threads
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    std::uint16_t StartTcp(std::uint16_t port = 0);  // binds 127.0.0.1 only; 0 = a free port; returns it
    std::string StartSerial();                       // raw-mode pseudo-terminal; returns the slave path
    struct UsbFixture {
        std::string sysfsRoot, devDir, nodePath, resource;
    };
    UsbFixture StartUsb(const std::string& baseDir, const std::string& serial = "SIM0001");
    void Stop();

    void SetModelClass(int modelClass);  // 1..4 (identity, ranges, reply encoding)
    void SetFault(Transport t, const Fault& f);
    void ForceReading(const std::string& displayText);  // e.g. "overload", "OPEN", "9.9E+37 V"; "" = live
    std::vector<TranscriptEntry> Transcript() const;
    void ClearTranscript();
    int Count(const std::string& command) const;  // exact-match count of TranscriptEntry::command
    bool WaitForCount(const std::string& command, int n, int timeoutMs) const;

    // --- Meter state and readings ------------------------------------------------------
    MeterState State() const;  // a copy of the whole meter state
    // Runs one command as if it had arrived on a transport (not in the transcript);
    // returns the reply without its line end, or "" when the command has none.
    std::string Execute(const std::string& command);
    // Set point of a function (code 1..11 as CurrentFunction) in its base unit
    // (V, A, Hz, s, ohm, F; Temp in degrees Celsius).
    void SetSetPoint(int function, double value);
    void SetNoise(double relative);  // noise as a fraction of the value; 0 = exact
    void SetSeed(std::uint32_t seed);
    void ForceSecondaryReading(const std::string& displayText);  // as ForceReading, for MEAS2
    // Classes 1 to 3 send the ohm, Celsius and Fahrenheit signs as code page 936 bytes
    // (default) or as "$", "#", "&".
    void SetSignSubstitutes(bool on);
    // The line end of every reply; "" restores the class default ("\r\n" on class 3,
    // "\n" otherwise).
    void SetLineEnd(const std::string& lineEnd);
    void SetModelName(const std::string& model);      // "" restores the class default
    void SetSerialNumber(const std::string& serial);  // the third field of "*IDN?"
    // Whether class 3 in answering mode ("int:answer") replies "OK" to "CALC:STAT" and
    // "CALC:FUNC" (default on). The meter cannot tell a write from a query, so an "OK" to
    // a command the program only wrote stays queued and answers its next query.
    void SetAcknowledge(bool on);
    // Record memory returned by "INT:RECORD?": count synthetic records (0..3000), every
    // seventh an overload and every eleventh an open reading; or the exact records given.
    void SetRecordCount(int count);
    void SetRecords(const std::vector<StoredRecord>& records);
    // The exact text "INT:RECORD?" answers instead, line end included (an unframed reply,
    // a count larger than the records present); "" returns to the record memory.
    void SetRecordReply(const std::string& text);

    // --- Transports --------------------------------------------------------------------
    std::string SerialPath() const;      // current serial slave ("" when not started)
    std::string UsbNodeTarget() const;   // current pty slave behind the USB node
    int Connections(Transport t) const;  // connections accepted / ptys opened so far
    int UnknownCount() const;            // commands not understood so far
    // Writes every transcript entry to this file as it arrives ("" = off).
    void SetTranscriptFile(const std::string& path);
    void SetLogUnknown(bool on);  // report unknown commands on stderr

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
