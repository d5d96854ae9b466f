#pragma once
// The simulated meter on a pseudo-terminal or the USB fixture, with the VISA link pointed
// at it and away from the machine's own ports. With MULTAVI_BENCH_SERIAL naming a
// pseudo-terminal, the serial benchmarks use that meter instead (a multavi-sim another
// client is measured against too).
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "common/shared_state.h"
#include "link/visa/visa_config.h"
#include "link/visa_session.h"
#include "link/visa_state.h"
#include "sim/simulator.h"

namespace link_bench {

struct Meter {
    sim::Simulator sim;
    std::string devicePath;  // the node the link opens
    std::string tempDir;

    explicit Meter(bool serial) {
        sim.SetNoise(0);
        char tmpl[] = "/tmp/link_bench_XXXXXX";
        tempDir = mkdtemp(tmpl);
        ResetSharedState();
        ResetVisaState();
        visa::ResetConfig();
        visa::SetSerialDeviceDir(tempDir);  // no machine ports
        visa::SetUsbPaths(tempDir, tempDir);
        const char* external = getenv("MULTAVI_BENCH_SERIAL");
        if (serial && external != nullptr && *external != 0) {
            devicePath = external;
            visa::SetSerialExtraPaths({devicePath});
            UseSerial = 1;
        } else if (serial) {
            devicePath = sim.StartSerial();
            visa::SetSerialExtraPaths({devicePath});
            UseSerial = 1;
        } else {
            const auto usb = sim.StartUsb(tempDir);
            devicePath = usb.nodePath;
            visa::SetUsbPaths(usb.sysfsRoot, usb.devDir);
        }
    }
    ~Meter() {
        ResetVisaState();
        sim.Stop();
        std::filesystem::remove_all(tempDir);
    }
    bool Connect() {
        VisaScan(UseSerial == 1 ? 3 : 1);
        VisaReconnect();
        return VisaStatus >= VI_SUCCESS;
    }
};

}  // namespace link_bench
