#pragma once
// The LAN programs' common start: a class 1 meter on TCP port 3000 (the session's own
// network) that reads a steady DCV value, the program started on it, and the connect
// through "Select Connection" on "Via LAN".
#include <string>
#include <vector>

#include "desktop_session.h"

namespace e2e {

// What the simulated meter reads on DCV, with no noise.
inline constexpr double kLanDcvVolts = -0.012034;

class LanDesktopTest : public DesktopTest {
protected:
    static void StartLanSession(const std::string& name, const std::vector<std::string>& options);
    // Control > Connect and a click on "Via LAN": the dialog, once it shows.
    static XWindow OpenViaLan();
    // OK in the dialog: it closes, and the meter is identified and then polled, over TCP only.
    static void ConnectWithOk(const XWindow& dialog);
};

}  // namespace e2e
