// The USB list entry of a meter whose serial number is 22 characters long, built from what
// the scan found: its resource has 51 characters and its identity more than 49, and both
// are kept whole, so the entry shows the whole serial and the meter mark.
#include <gtest/gtest.h>

#include <string>

#include "app_test_support.h"
#include "common/codes.h"
#include "common/process_state.h"
#include "connect/connect_rules.h"
#include "link/visa/visa_config.h"
#include "link/visa_session.h"
#include "link/visa_state.h"
#include "sim/simulator.h"

namespace {

TEST(UsbEntryScan, ALongSerialNumberIsListedWholeAndMarked) {
    ResetProcessStateForTest();
    const std::string serial = "SN0123456789ABCDEFGHIJ";
    sim::Simulator meter;
    meter.SetModelClass(model_class::Class1);
    meter.SetSerialNumber(serial);
    const auto fixture = meter.StartUsb(app_test::UniqueDir("usb_long"), serial);
    visa::SetUsbPaths(fixture.sysfsRoot, fixture.devDir);
    ASSERT_GE(VisaScan(scan_kind::Usb), VI_SUCCESS);
    EXPECT_EQ(UsbNames.Get(0), fixture.resource);
    EXPECT_EQ(fixture.resource.size(), 51u);
    EXPECT_GT(UsbIdns.Get(0).size(), 49u);
    EXPECT_EQ(connect_rules::UsbEntryText(UsbNames.Get(0), UsbIdns.Get(0)), serial + "(DMM)");
    ResetProcessStateForTest();
}

}  // namespace
