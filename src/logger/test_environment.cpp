/*
 * Passes settings from environment variables to the USB discovery and the LAN and VISA links; a
 * variable that is unset or empty leaves its setting as it is.
 */
#include "test_environment.h"

#include <cstdlib>
#include <string>

#include "link/lan_link.h"
#include "link/visa/visa_config.h"
#include "link/visa_session.h"

namespace {

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

void ApplyTestEnvironment() {
    const char* sysfs = Variable("MULTAVI_LOG_TEST_SYSFS");
    const char* usbDev = Variable("MULTAVI_LOG_TEST_USB_DEV");
    // Both paths go over in one call, so one variable without the other changes nothing.
    if (sysfs != nullptr && usbDev != nullptr) visa::SetUsbPaths(sysfs, usbDev);
    if (const char* port = Variable("MULTAVI_LOG_TEST_LAN_PORT"))
        SetLanPortForTest(static_cast<std::uint16_t>(std::strtoul(port, nullptr, 10)));
    if (const char* pause = Variable("MULTAVI_LOG_TEST_RECONNECT_PAUSE_MS"))
        SetReconnectPauseMsForTest(static_cast<unsigned>(std::strtoul(pause, nullptr, 10)));
}
