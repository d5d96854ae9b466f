#include "app/connection_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "app/ip_address_control.h"
#include "app_test_support.h"
#include "sim/simulator.h"

using app_test::App;
using app_test::PumpFor;

namespace {

constexpr int kViaUsb = 1014, kViaLan = 1015, kViaCom = 1051;
constexpr int kUsbList = 1050, kAddress = 1016, kComList = 1029;
constexpr int kBaud = 1030, kDataBits = 1031, kParity = 1033, kStopBits = 1032;
constexpr int kOk = 1003, kCancel = 1004;

class ConnectionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        app_test::ResetProcessState();
    }
    void TearDown() override { app_test::ResetProcessState(); }
};

using app_test::Click;
using app_test::TypeAddress;

// A user's pick: the selection moves and the list reports it.
void Pick(CMySelecConnecDlg& dlg, int id, int index) {
    auto* combo = dlg.Controls().FindAs<QComboBox>(id);
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

std::vector<std::string> Entries(CMySelecConnecDlg& dlg, int id) {
    std::vector<std::string> out;
    for (int i = 0; i < dlg.Controls().GetCount(id); ++i) out.push_back(dlg.Controls().GetItemText(id, i));
    return out;
}

}  // namespace

TEST_F(ConnectionDialogTest, OpensOnUsbWithTheOtherChoicesDisabled) {
    ResourceChosen = 1;
    UseSerial = 1;
    CMySelecConnecDlg dlg;
    auto& c = dlg.Controls();
    EXPECT_EQ(dlg.windowTitle(), "Select Connection");
    EXPECT_EQ(c.GetCheck(kViaUsb), 1);
    EXPECT_EQ(c.GetCheck(kViaLan), 0);
    EXPECT_EQ(c.GetCheck(kViaCom), 0);
    for (int id : {kBaud, kDataBits, kParity, kStopBits, kComList, kAddress}) EXPECT_FALSE(c.IsEnabled(id)) << id;
    for (int id : {kViaCom, kUsbList, kOk, kCancel}) EXPECT_TRUE(c.IsEnabled(id)) << id;
    EXPECT_EQ(c.GetText(kViaUsb), "Via USB ");
    EXPECT_EQ(c.GetText(kOk), "OK");
    EXPECT_EQ(c.GetText(kCancel), "Cancel");
    EXPECT_EQ(dlg.m_linkKind, 1);
    EXPECT_EQ(UseSerial.load(), 0);
    EXPECT_EQ(ResourceChosen.load(), -1);
    // No scan unless the Connect command opened the dialog.
    EXPECT_EQ(c.GetCount(kUsbList), 0);
}

TEST_F(ConnectionDialogTest, ViaLanAlwaysResetsTheAddress) {
    CMySelecConnecDlg dlg;
    Click(dlg, kViaLan);
    auto* ip = dlg.Controls().FindAs<IpAddressControl>(kAddress);
    EXPECT_EQ(dlg.m_linkKind, 2);
    EXPECT_EQ(ip->Address(), "192.168.1.99");
    EXPECT_EQ(dlg.Controls().GetText(kAddress), "192.168.1.99");
    EXPECT_EQ(GetLanAddress(), "192.168.1.99");
    EXPECT_TRUE(dlg.Controls().IsEnabled(kAddress));
    EXPECT_FALSE(dlg.Controls().IsEnabled(kUsbList));
    EXPECT_EQ(dlg.Controls().GetCheck(kViaLan), 1);
    EXPECT_EQ(dlg.Controls().GetCheck(kViaUsb), 0);

    TypeAddress(dlg, "127.0.0.1");
    EXPECT_EQ(ip->Address(), "127.0.0.1");
    EXPECT_EQ(dlg.Controls().GetText(kAddress), "127.0.0.1");
    EXPECT_EQ(GetLanAddress(), "127.0.0.1");

    Click(dlg, kViaLan);
    EXPECT_EQ(ip->Address(), "192.168.1.99");
    EXPECT_EQ(GetLanAddress(), "192.168.1.99");
}

TEST_F(ConnectionDialogTest, AddressFieldsTakeOnlyNumbersUpTo255) {
    CMySelecConnecDlg dlg;
    Click(dlg, kViaLan);
    auto* ip = dlg.Controls().FindAs<IpAddressControl>(kAddress);
    struct Case { const char* typed; const char* kept; };
    const Case cases[] = {{"abc", ""}, {"256", "25"}, {"255", "255"}, {"-1", "1"}, {"1x2", "12"}, {" 7", "7"}};
    for (const Case& c : cases) {
        ip->Field(3)->clear();
        QTest::keyClicks(ip->Field(3), c.typed);
        EXPECT_EQ(ip->Field(3)->text(), c.kept) << c.typed;
    }
    // A blank field reads as 0.
    ip->Field(3)->clear();
    EXPECT_EQ(ip->Address(), "192.168.1.0");
    // The four fields sit inside the control's one-pixel frame, which stays visible.
    dlg.show();
    const QRect inside = ip->rect().adjusted(1, 1, -1, -1);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(inside.contains(ip->Field(i)->geometry())) << i;
}

TEST_F(ConnectionDialogTest, ComThenLanKeepsTheSerialFlag) {
    CMySelecConnecDlg dlg;
    Click(dlg, kViaCom);
    EXPECT_EQ(UseSerial.load(), 1);
    EXPECT_EQ(dlg.Controls().GetCheck(kViaCom), 1);
    Click(dlg, kViaLan);
    EXPECT_EQ(UseSerial.load(), 1);
    EXPECT_EQ(dlg.m_linkKind, 2);
    EXPECT_EQ(dlg.Controls().GetCheck(kViaCom), 0);
    Click(dlg, kViaUsb);
    EXPECT_EQ(UseSerial.load(), 0);
    EXPECT_EQ(dlg.m_linkKind, 1);
    EXPECT_EQ(dlg.Controls().GetCheck(kViaLan), 0);
    EXPECT_EQ(dlg.Controls().GetCheck(kViaUsb), 1);
}

TEST_F(ConnectionDialogTest, EachChoiceEnablesOnlyItsOwnControls) {
    CMySelecConnecDlg dlg;
    const int lists[] = {kUsbList, kAddress, kComList, kBaud, kDataBits, kParity, kStopBits};
    struct Case { int radio; std::vector<bool> enabled; };  // in the order of lists
    const Case cases[] = {
        {kViaCom, {false, false, true, true, true, true, true}},
        {kViaLan, {false, true, false, false, false, false, false}},
        {kViaCom, {false, false, true, true, true, true, true}},
        {kViaUsb, {true, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        Click(dlg, c.radio);
        for (std::size_t i = 0; i < std::size(lists); ++i) {
            EXPECT_EQ(dlg.Controls().IsEnabled(lists[i]), c.enabled[i]) << "after " << c.radio << ": " << lists[i];
        }
    }
}

TEST_F(ConnectionDialogTest, LineParameterPicksSetTheirIndexAndFlag) {
    CMySelecConnecDlg dlg;
    Click(dlg, kViaCom);
    struct Case { int id; std::vector<std::string> entries; int selected; std::atomic<int>& index; std::atomic<int>& chosen; };
    const Case cases[] = {
        {kBaud, {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}, 7, BaudIndex, BaudChosen},
        {kDataBits, {"5", "6", "7", "8"}, 3, DataBitsIndex, DataBitsChosen},
        {kParity, {"None", "Odd", "Even"}, 0, ParityIndex, ParityChosen},
        {kStopBits, {"1", "2"}, 0, StopBitsIndex, StopBitsChosen},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Entries(dlg, c.id), c.entries) << c.id;
        EXPECT_EQ(dlg.Controls().GetCurSel(c.id), c.selected) << c.id;
        EXPECT_EQ(c.chosen.load(), 0) << c.id;
        Pick(dlg, c.id, 1);
        EXPECT_EQ(c.chosen.load(), 1) << c.id;
        EXPECT_EQ(c.index.load(), 1) << c.id;
    }
}

TEST_F(ConnectionDialogTest, OkTakesTheListSelectionCancelAndTheCloseBoxDoNot) {
    {
        CMySelecConnecDlg dlg;
        dlg.show();
        UsbIndex = 5;
        Click(dlg, kOk);
        EXPECT_EQ(ConnectState.load(), 1);
        EXPECT_EQ(UsbIndex.load(), -1);  // the empty list has no selection
        EXPECT_FALSE(dlg.isVisible());
    }
    {
        CMySelecConnecDlg dlg;
        dlg.show();
        Click(dlg, kCancel);
        EXPECT_EQ(ConnectState.load(), -1);
        EXPECT_FALSE(dlg.isVisible());
    }
    {
        ConnectState = 1;
        CMySelecConnecDlg dlg;
        dlg.show();
        UsbIndex = 5;
        dlg.close();  // the caption's close button
        EXPECT_EQ(ConnectState.load(), 1);
        EXPECT_EQ(UsbIndex.load(), 5);
    }
}

TEST_F(ConnectionDialogTest, EnterAndEscDoNothing) {
    CMySelecConnecDlg dlg;
    QSignalSpy finished(&dlg, &QDialog::finished);
    dlg.show();
    auto* ok = dlg.Controls().Find(kOk);
    ok->setFocus();
    for (QWidget* target : {static_cast<QWidget*>(&dlg), ok, dlg.Controls().Find(kUsbList)}) {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(target, key);
    }
    PumpFor(20);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(ConnectState.load(), 0);
}

// --- Scans, against the simulated meter ---------------------------------------------

TEST_F(ConnectionDialogTest, UsbListShowsScannedMetersMarkedByIdentity) {
    sim::Simulator meter;
    meter.SetModelClass(1);
    const auto fixture = meter.StartUsb(app_test::UniqueDir("usb_list"), "SIM0042");
    visa::SetUsbPaths(fixture.sysfsRoot, fixture.devDir);
    ConnectState = 1;
    CMySelecConnecDlg dlg;
    EXPECT_EQ(Entries(dlg, kUsbList), std::vector<std::string>({"SIM0042(DMM)"}));
    EXPECT_EQ(dlg.Controls().GetCurSel(kUsbList), 0);
    Pick(dlg, kUsbList, 0);
    EXPECT_EQ(ResourceChosen.load(), 1);
    EXPECT_EQ(UsbIndex.load(), 0);
}

TEST_F(ConnectionDialogTest, ComTwiceRescansAndResetsTheLineParameters) {
    sim::Simulator meter;
    const std::string pty = meter.StartSerial();
    visa::SetSerialDeviceDir(app_test::UniqueDir("no_ports"));  // no system ports in the list
    ConnectState = 1;
    CMySelecConnecDlg dlg;
    Click(dlg, kViaCom);
    EXPECT_EQ(dlg.Controls().GetCount(kComList), 0);
    Pick(dlg, kBaud, 2);
    Pick(dlg, kParity, 2);
    EXPECT_EQ(BaudChosen.load(), 1);

    visa::SetSerialExtraPaths({pty});
    Click(dlg, kViaCom);
    EXPECT_EQ(Entries(dlg, kComList), std::vector<std::string>({"COM" + pty}));
    EXPECT_EQ(dlg.Controls().GetCurSel(kComList), 0);
    EXPECT_EQ(dlg.Controls().GetCurSel(kBaud), 7);
    EXPECT_EQ(dlg.Controls().GetCurSel(kParity), 0);
    EXPECT_EQ(dlg.Controls().GetCount(kBaud), 8);
    for (auto* flag : {&BaudChosen, &DataBitsChosen, &ParityChosen, &StopBitsChosen}) EXPECT_EQ(flag->load(), 0);
    Pick(dlg, kComList, 0);
    EXPECT_EQ(ResourceChosen.load(), 1);
    EXPECT_EQ(SerialIndex.load(), 0);
}
