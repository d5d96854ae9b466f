/*
 * Owns one simulated meter and its transports, and turns the public calls into work on them. The
 * Start calls build each transport on the same core, so one meter state serves them all, and
 * startMutex keeps starting, stopping and path look-ups apart. Stop leaves the core in place:
 * meter state, faults and transcript outlive it, and a transport can be started again.
 */
#include "sim/simulator.h"

#include <cstdio>
#include <stdexcept>

#include "sim/measurement_tables.h"
#include "sim/pty_port.h"
#include "sim/sim_core.h"
#include "sim/tcp_server.h"
#include "sim/usb_fixture.h"

namespace sim {

const char* TransportName(Transport t) {
    switch (t) {
    case Transport::Tcp: return "TCP";
    case Transport::Serial: return "Serial";
    case Transport::Usb: return "USB";
    }
    return "?";
}

// core is declared first and so destroyed last, after the transports that were built on it.
struct Simulator::Impl {
    SimCore core;
    std::mutex startMutex;  // guards the transport objects below
    std::unique_ptr<TcpServer> tcp;
    std::unique_ptr<PtyPort> serial;
    std::unique_ptr<PtyPort> usb;
    std::string usbNode;
};

Simulator::Simulator() : impl_(std::make_unique<Impl>()) {}

Simulator::~Simulator() { Stop(); }

std::uint16_t Simulator::StartTcp(std::uint16_t port) {
    std::lock_guard<std::mutex> lock(impl_->startMutex);
    if (impl_->tcp) throw std::logic_error("TCP already started");
    auto server = std::make_unique<TcpServer>(impl_->core);
    const std::uint16_t bound = server->Start(port);
    // Stored only once Start has returned: if that throws, tcp stays empty and StartTcp can be
    // called again.
    impl_->tcp = std::move(server);
    return bound;
}

std::string Simulator::StartSerial() {
    std::lock_guard<std::mutex> lock(impl_->startMutex);
    if (impl_->serial) throw std::logic_error("serial already started");
    auto port = std::make_unique<PtyPort>(impl_->core, Transport::Serial);
    const std::string path = port->Start();
    impl_->serial = std::move(port);
    return path;
}

Simulator::UsbFixture Simulator::StartUsb(const std::string& baseDir, const std::string& serial) {
    std::lock_guard<std::mutex> lock(impl_->startMutex);
    if (impl_->usb) throw std::logic_error("USB already started");
    auto port = std::make_unique<PtyPort>(impl_->core, Transport::Usb);
    // The tree exists before the port serves, so a hang-up can re-point the node at once.
    const std::string model = impl_->core.WithMeter([](Meter& m) { return m.ModelName(); });
    UsbTree tree = MakeUsbTree(baseDir, serial, kMakerName, model, "/dev/null");
    const std::string node = tree.nodePath;
    // The callback copies node, since it can run after this function's locals are gone, and it
    // reports a failed re-pointing on stderr rather than letting the exception escape into the
    // port's code.
    const std::string slave = port->Start([node](const std::string& newSlave) {
        try {
            RepointUsbNode(node, newSlave);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "multavi-sim: %s\n", e.what());
        }
    });
    // The first slave is linked here, outside the callback, so a failure reaches the caller as an
    // exception and usb stays empty.
    RepointUsbNode(node, slave);
    impl_->usb = std::move(port);
    impl_->usbNode = node;
    return {tree.sysfsRoot, tree.devDir, tree.nodePath, tree.resource};
}

// The signal must come before the joins, which would otherwise wait on threads nobody woke. It is
// cleared only after they have ended, because a thread that missed it would leave its join
// hanging. The lock is held throughout, so no transport starts halfway.
void Simulator::Stop() {
    std::lock_guard<std::mutex> lock(impl_->startMutex);
    impl_->core.SignalStop();
    if (impl_->tcp) impl_->tcp->Join();
    if (impl_->serial) impl_->serial->Join();
    if (impl_->usb) impl_->usb->Join();
    impl_->tcp.reset();
    impl_->serial.reset();
    impl_->usb.reset();
    impl_->core.ClearStop();
}

void Simulator::SetModelClass(int modelClass) {
    impl_->core.WithMeter([&](Meter& m) { m.SetModelClass(modelClass); });
}

// Faults have their own lock, so this does not wait for a command running on the meter. Session
// fetches the fault anew for each command, so a change also reaches connections already open.
void Simulator::SetFault(Transport t, const Fault& f) { impl_->core.SetFault(t, f); }

void Simulator::ForceReading(const std::string& displayText) {
    impl_->core.WithMeter([&](Meter& m) { m.ForceReading(displayText); });
}

std::vector<TranscriptEntry> Simulator::Transcript() const { return impl_->core.transcript().Entries(); }
void Simulator::ClearTranscript() { impl_->core.transcript().Clear(); }
int Simulator::Count(const std::string& command) const { return impl_->core.transcript().Count(command); }

bool Simulator::WaitForCount(const std::string& command, int n, int timeoutMs) const {
    return impl_->core.transcript().WaitForCount(command, n, timeoutMs);
}

MeterState Simulator::State() const {
    // The lambda returns by value, so the copy is made while the meter lock is held.
    return impl_->core.WithMeter([](Meter& m) { return m.State(); });
}

// Goes straight to the meter: no fault shapes the reply, and an unknown command does not raise
// UnknownCount. An empty reply and no reply look the same to the caller.
std::string Simulator::Execute(const std::string& command) {
    const MeterReply r = impl_->core.Run(command);
    return r.hasReply ? r.text : std::string();
}

void Simulator::SetSetPoint(int function, double value) {
    impl_->core.WithMeter([&](Meter& m) { m.SetSetPoint(function, value); });
}

void Simulator::SetNoise(double relative) {
    impl_->core.WithMeter([&](Meter& m) { m.SetNoise(relative); });
}

void Simulator::SetSeed(std::uint32_t seed) {
    impl_->core.WithMeter([&](Meter& m) { m.SetSeed(seed); });
}

void Simulator::ForceSecondaryReading(const std::string& displayText) {
    impl_->core.WithMeter([&](Meter& m) { m.ForceSecondaryReading(displayText); });
}

void Simulator::SetSignSubstitutes(bool on) {
    impl_->core.WithMeter([&](Meter& m) { m.SetSignSubstitutes(on); });
}

void Simulator::SetLineEnd(const std::string& lineEnd) {
    impl_->core.WithMeter([&](Meter& m) { m.SetLineEnd(lineEnd); });
}

void Simulator::SetModelName(const std::string& model) {
    impl_->core.WithMeter([&](Meter& m) { m.SetModelName(model); });
}

void Simulator::SetSerialNumber(const std::string& serial) {
    impl_->core.WithMeter([&](Meter& m) { m.SetSerialNumber(serial); });
}

void Simulator::SetAcknowledge(bool on) {
    impl_->core.WithMeter([&](Meter& m) { m.SetAcknowledge(on); });
}

void Simulator::SetRecordCount(int count) {
    impl_->core.WithMeter([&](Meter& m) { m.SetRecordCount(count); });
}

void Simulator::SetRecords(const std::vector<StoredRecord>& records) {
    impl_->core.WithMeter([&](Meter& m) { m.SetRecords(records); });
}

void Simulator::SetRecordReply(const std::string& text) {
    impl_->core.WithMeter([&](Meter& m) { m.SetRecordReply(text); });
}

// The lock keeps Stop from destroying the port during the look-up, so the call waits while Stop is
// joining threads.
std::string Simulator::SerialPath() const {
    std::lock_guard<std::mutex> lock(impl_->startMutex);
    return impl_->serial ? impl_->serial->SlavePath() : std::string();
}

std::string Simulator::UsbNodeTarget() const {
    std::lock_guard<std::mutex> lock(impl_->startMutex);
    return impl_->usb ? impl_->usb->SlavePath() : std::string();
}

// The enum value is the index into the core's three-element arrays: Tcp 0, Serial 1, Usb 2. Stop
// does not reset these counters.
int Simulator::Connections(Transport t) const { return impl_->core.connections[static_cast<std::size_t>(t)]; }

int Simulator::UnknownCount() const { return impl_->core.unknownCount; }

void Simulator::SetTranscriptFile(const std::string& path) {
    if (!impl_->core.transcript().SetFile(path)) throw std::runtime_error("cannot open transcript file " + path);
}

void Simulator::SetLogUnknown(bool on) { impl_->core.logUnknown = on; }

}  // namespace sim
