#pragma once
// Where the tests put their simulated meters: read from the environment at start, so the
// program under test finds a simulated USB tree or a LAN port other than 3000.
//   MULTAVI_LOG_TEST_SYSFS, MULTAVI_LOG_TEST_USB_DEV  the USB discovery paths
//   MULTAVI_LOG_TEST_LAN_PORT  the LAN port (from then on only loopback addresses are dialled)
//   MULTAVI_LOG_TEST_RECONNECT_PAUSE_MS  the pause between failed VISA open attempts
void ApplyTestEnvironment();
