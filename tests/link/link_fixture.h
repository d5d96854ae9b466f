#pragma once
// Every link test starts from the state at program start (the protocol's time-outs on the
// tests' time base, so a silent peer costs little), with discovery pointed away from the
// machine's devices.
#include <gtest/gtest.h>

#include "common/process_state.h"
#include "common/shared_state.h"
#include "link/visa/visa_config.h"
#include "link/visa_session.h"
#include "link/visa_state.h"

namespace link_test {

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessStateForTest();
        visa::SetSerialDeviceDir(testing::TempDir() + "/no-ports");
        visa::SetUsbPaths(testing::TempDir() + "/no-sysfs", testing::TempDir() + "/no-dev");
        SetReconnectPauseMsForTest(2);
    }
    void TearDown() override { ResetProcessStateForTest(); }
};

// Counts the open attempts and reconnect pauses made while it lives.
struct Attempts {
    int opens0 = visa::OpenCount();
    int pauses0 = ReconnectPauseCount();
    int Opens() const { return visa::OpenCount() - opens0; }
    int Pauses() const { return ReconnectPauseCount() - pauses0; }
};

}  // namespace link_test
