#pragma once
// The simulated meter on one transport, with the link scanned and connected to it the way
// the connection dialog and the connect sequence do it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "link_fixture.h"
#include "sim/simulator.h"

namespace link_test {

class SimMeter {
public:
    explicit SimMeter(sim::Transport transport) : transport_(transport) {
        sim.SetNoise(0);
        char tmpl[] = "/tmp/link_sim_XXXXXX";
        dir_ = mkdtemp(tmpl);
        if (transport == sim::Transport::Serial) {
            visa::SetSerialExtraPaths({sim.StartSerial()});
            UseSerial = 1;
        } else {
            const auto usb = sim.StartUsb(dir_);
            visa::SetUsbPaths(usb.sysfsRoot, usb.devDir);
            resource = usb.resource;
            UseSerial = 0;
        }
    }
    ~SimMeter() {
        ResetProcessStateForTest();  // closes the sessions before the meter's lines close
        sim.Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Scan and reconnect; the transcript starts empty afterwards.
    bool Connect() {
        const int status = VisaScan(transport_ == sim::Transport::Serial ? scan_kind::Serial : scan_kind::Usb);
        VisaReconnect();
        sim.ClearTranscript();
        return status >= VI_SUCCESS && VisaStatus >= VI_SUCCESS;
    }

    // What the meter answers to command, with its line end.
    std::string Reply(const std::string& command) { return sim.Execute(command) + "\n"; }

    // The raw bytes of every command received so far.
    std::string Raw() const {
        std::string raw;
        for (const sim::TranscriptEntry& e : sim.Transcript()) raw += e.raw;
        return raw;
    }

    sim::Simulator sim;
    std::string resource;

private:
    sim::Transport transport_;
    std::string dir_;
};

}  // namespace link_test
