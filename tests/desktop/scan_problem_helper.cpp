// Runs the USB and serial scans against the device directories it is given and prints
// what the scans could not open, one "<node>: <reason>" per line. The scan test starts it
// as an unprivileged user, for whom file modes count (root passes them all).
//   multavi-scan-problem-helper <sysfs root> <usb device dir> <serial device dir> [serial port...]
#include <cstdio>
#include <string>
#include <vector>

#include "link/scan_problems.h"
#include "link/visa/visa_config.h"
#include "link/visa_session.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <sysfs root> <usb device dir> <serial device dir> [serial port...]\n", argv[0]);
        return 2;
    }
    visa::SetUsbPaths(argv[1], argv[2]);
    visa::SetSerialDeviceDir(argv[3]);
    visa::SetSerialExtraPaths(std::vector<std::string>(argv + 4, argv + argc));
    for (int kind : {scan_kind::Usb, scan_kind::Serial}) {
        VisaScan(kind);
        for (const ScanProblem& problem : ScanProblems(kind)) std::printf("%s\n", ScanProblemText(problem).c_str());
    }
    return 0;
}
