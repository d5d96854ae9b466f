/*
 * Drives CMySelecConnecDlg as a user would, clicking radios and picking list rows, then checks
 * both the widgets and the process-wide atomics the dialog writes, such as UseSerial,
 * ResourceChosen, UsbIndex and ConnectState. Those globals outlive a dialog, so the fixture resets
 * them around each test, and a test that needs a starting value sets it after that reset. The
 * lists are scanned when ConnectState is 1 as the dialog is constructed, so the scan tests prepare
 * the visa paths and that flag first. The remaining tests need no meter.
 */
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

class ConnectionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs an application object before the first widget is built, so this call precedes
        // whatever a test body constructs.
        App();
        app_test::ResetProcessState();
    }
    // The second reset keeps what a test wrote to the globals from reaching tests of other
    // fixtures in the same binary.
    void TearDown() override { app_test::ResetProcessState(); }
};

using app_test::Click;
using app_test::TypeAddress;

// A user's pick: the selection moves and the list reports it.
void Pick(CMySelecConnecDlg& dlg, int id, int index) {
    auto* combo = dlg.Controls().FindAs<QComboBox>(id);
    combo->setCurrentIndex(index);
    // setCurrentIndex() alone does not emit activated(), which Qt keeps for a user's choice, so a
    // handler connected to that signal would miss the pick without this line.
    Q_EMIT combo->activated(index);
}

// Reads the rows in list order, so one comparison with a vector checks their number, order and
// text together.
std::vector<std::string> Entries(CMySelecConnecDlg& dlg, int id) {
    std::vector<std::string> out;
    for (int i = 0; i < dlg.Controls().GetCount(id); ++i) out.push_back(dlg.Controls().GetItemText(id, i));
    return out;
}

}  // namespace

TEST_F(ConnectionDialogTest, OpensOnUsbWithTheOtherChoicesDisabled) {
    // These differ from the 0 and -1 expected below, which proves that constructing the dialog
    // overwrites them.
    ResourceChosen = 1;
    UseSerial = 1;
    CMySelecConnecDlg dlg;
    auto& c = dlg.Controls();
    EXPECT_EQ(dlg.windowTitle(), "Select Connection");
    EXPECT_EQ(c.GetCheck(IDC_VIA_USB), 1);
    EXPECT_EQ(c.GetCheck(IDC_VIA_LAN), 0);
    EXPECT_EQ(c.GetCheck(IDC_VIA_COM), 0);
    for (int id : {IDC_BAUD, IDC_DATA_BITS, IDC_PARITY, IDC_STOP_BITS, IDC_COM_LIST, IDC_ADDRESS})
        EXPECT_FALSE(c.IsEnabled(id)) << id;
    // The COM radio stays enabled while the COM lists are disabled; otherwise the user could not
    // switch to that choice.
    for (int id : {IDC_VIA_COM, IDC_USB_LIST, IDC_OK, IDC_CANCEL}) EXPECT_TRUE(c.IsEnabled(id)) << id;
    EXPECT_EQ(c.GetText(IDC_VIA_USB), "Via USB ");
    EXPECT_EQ(c.GetText(IDC_OK), "OK");
    EXPECT_EQ(c.GetText(IDC_CANCEL), "Cancel");
    EXPECT_EQ(dlg.m_linkKind, 1);
    EXPECT_EQ(UseSerial.load(), 0);
    EXPECT_EQ(ResourceChosen.load(), -1);
    // No scan unless the Connect command opened the dialog.
    EXPECT_EQ(c.GetCount(IDC_USB_LIST), 0);
}

TEST_F(ConnectionDialogTest, ViaLanAlwaysResetsTheAddress) {
    CMySelecConnecDlg dlg;
    // One click has three effects: the link kind becomes 2, the control shows the preset address,
    // and the same address is stored for GetLanAddress().
    Click(dlg, IDC_VIA_LAN);
    auto* ip = dlg.Controls().FindAs<IpAddressControl>(IDC_ADDRESS);
    EXPECT_EQ(dlg.m_linkKind, 2);
    EXPECT_EQ(ip->Address(), "192.168.1.99");
    EXPECT_EQ(dlg.Controls().GetText(IDC_ADDRESS), "192.168.1.99");
    EXPECT_EQ(GetLanAddress(), "192.168.1.99");
    EXPECT_TRUE(dlg.Controls().IsEnabled(IDC_ADDRESS));
    EXPECT_FALSE(dlg.Controls().IsEnabled(IDC_USB_LIST));
    EXPECT_EQ(dlg.Controls().GetCheck(IDC_VIA_LAN), 1);
    EXPECT_EQ(dlg.Controls().GetCheck(IDC_VIA_USB), 0);

    // Typing updates the stored address at once; OK is not needed for GetLanAddress() to return
    // it.
    TypeAddress(dlg, "127.0.0.1");
    EXPECT_EQ(ip->Address(), "127.0.0.1");
    EXPECT_EQ(dlg.Controls().GetText(IDC_ADDRESS), "127.0.0.1");
    EXPECT_EQ(GetLanAddress(), "127.0.0.1");

    Click(dlg, IDC_VIA_LAN);
    EXPECT_EQ(ip->Address(), "192.168.1.99");
    EXPECT_EQ(GetLanAddress(), "192.168.1.99");
}

// Typed in one go over the offered address, as it reads: a dot right after a third digit
// (which has already moved on) does not skip the next field.
TEST_F(ConnectionDialogTest, AnAddressTypedInOneGoLandsFieldByField) {
    CMySelecConnecDlg dlg;
    Click(dlg, IDC_VIA_LAN);
    auto* ip = dlg.Controls().FindAs<IpAddressControl>(IDC_ADDRESS);
    dlg.show();
    // focusWidget() depends on an active window, and the key loop below sends its keys to whatever
    // it returns.
    QApplication::setActiveWindow(&dlg);
    for (const std::string typed : {"127.0.0.1", "10.200.3.44", "1.2.3.4", "255.255.255.255"}) {
        // Each round starts from the full preset with the first field selected, so old digits such
        // as 168 must be replaced by the typed ones, not added to.
        ip->SetAddress("192.168.1.99");
        ip->Field(0)->setFocus();
        ip->Field(0)->selectAll();
        // Each key goes where the focus is, as typing does.
        for (const char c : typed) QTest::keyClick(QApplication::focusWidget(), c);
        EXPECT_EQ(ip->Address(), typed);
    }
}

TEST_F(ConnectionDialogTest, AddressFieldsTakeOnlyNumbersUpTo255) {
    CMySelecConnecDlg dlg;
    Click(dlg, IDC_VIA_LAN);
    auto* ip = dlg.Controls().FindAs<IpAddressControl>(IDC_ADDRESS);
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Keys are judged one at a time against the text so far. For "256" the field accepts 2 and 25,
    // then refuses the 6 because 256 exceeds 255, leaving "25". A refused character does not end
    // the input: "1x2" drops the x and still takes the 2.
    const Case cases[] = {{"abc", ""}, {"256", "25"}, {"255", "255"}, {"-1", "1"}, {"1x2", "12"}, {" 7", "7"}};
    for (const Case& c : cases) {
        ip->Field(3)->clear();
        QTest::keyClicks(ip->Field(3), c.typed);
        EXPECT_EQ(ip->Field(3)->text(), c.kept) << c.typed;
    }
    // A blank field reads as 0.
    ip->Field(3)->clear();
    // The first three numbers are those the LAN click filled in; only the last field was cleared.
    EXPECT_EQ(ip->Address(), "192.168.1.0");
    // The four fields sit inside the control's one-pixel frame, which stays visible.
    dlg.show();
    const QRect inside = ip->rect().adjusted(1, 1, -1, -1);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(inside.contains(ip->Field(i)->geometry())) << i;
}

// COM sets UseSerial and USB clears it, but LAN leaves it as it was. After COM then LAN it is
// still 1 while m_linkKind is 2, so the flag alone does not tell that a serial link is selected.
TEST_F(ConnectionDialogTest, ComThenLanKeepsTheSerialFlag) {
    CMySelecConnecDlg dlg;
    Click(dlg, IDC_VIA_COM);
    EXPECT_EQ(UseSerial.load(), 1);
    EXPECT_EQ(dlg.Controls().GetCheck(IDC_VIA_COM), 1);
    Click(dlg, IDC_VIA_LAN);
    EXPECT_EQ(UseSerial.load(), 1);
    EXPECT_EQ(dlg.m_linkKind, 2);
    EXPECT_EQ(dlg.Controls().GetCheck(IDC_VIA_COM), 0);
    Click(dlg, IDC_VIA_USB);
    EXPECT_EQ(UseSerial.load(), 0);
    EXPECT_EQ(dlg.m_linkKind, 1);
    EXPECT_EQ(dlg.Controls().GetCheck(IDC_VIA_LAN), 0);
    EXPECT_EQ(dlg.Controls().GetCheck(IDC_VIA_USB), 1);
}

TEST_F(ConnectionDialogTest, EachChoiceEnablesOnlyItsOwnControls) {
    CMySelecConnecDlg dlg;
    const int lists[] = {IDC_USB_LIST, IDC_ADDRESS, IDC_COM_LIST, IDC_BAUD, IDC_DATA_BITS, IDC_PARITY, IDC_STOP_BITS};
    struct Case {
        int radio;
        std::vector<bool> enabled;
    };  // in the order of lists
    // The order matters: COM is entered once from the initial USB state and once from LAN, so the
    // controls of the choice being left are seen to be disabled in both cases.
    const Case cases[] = {
        {IDC_VIA_COM, {false, false, true, true, true, true, true}},
        {IDC_VIA_LAN, {false, true, false, false, false, false, false}},
        {IDC_VIA_COM, {false, false, true, true, true, true, true}},
        {IDC_VIA_USB, {true, false, false, false, false, false, false}},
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
    Click(dlg, IDC_VIA_COM);
    struct Case {
        int id;
        std::vector<std::string> entries;
        int selected;
        // References to the process-wide atomics, so load() after a pick sees the value the dialog
        // has just written.
        std::atomic<int>& index;
        std::atomic<int>& chosen;
    };
    // The preselected rows amount to 115200 baud, 8 data bits, no parity and 1 stop bit.
    const Case cases[] = {
        {IDC_BAUD, {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}, 7, BaudIndex, BaudChosen},
        {IDC_DATA_BITS, {"5", "6", "7", "8"}, 3, DataBitsIndex, DataBitsChosen},
        {IDC_PARITY, {"None", "Odd", "Even"}, 0, ParityIndex, ParityChosen},
        {IDC_STOP_BITS, {"1", "2"}, 0, StopBitsIndex, StopBitsChosen},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Entries(dlg, c.id), c.entries) << c.id;
        EXPECT_EQ(dlg.Controls().GetCurSel(c.id), c.selected) << c.id;
        // A preselected row does not count as chosen; the flag rises only after a pick.
        EXPECT_EQ(c.chosen.load(), 0) << c.id;
        // Row 1 exists even in the two-row stop bits list and differs from the preselected rows 7,
        // 3, 0 and 0, so an index that was not updated would be noticed.
        Pick(dlg, c.id, 1);
        EXPECT_EQ(c.chosen.load(), 1) << c.id;
        EXPECT_EQ(c.index.load(), 1) << c.id;
    }
}

TEST_F(ConnectionDialogTest, OkTakesTheListSelectionCancelAndTheCloseBoxDoNot) {
    {
        CMySelecConnecDlg dlg;
        dlg.show();
        // A value the empty list cannot yield, so the -1 below must have been written by OK.
        UsbIndex = 5;
        Click(dlg, IDC_OK);
        EXPECT_EQ(ConnectState.load(), 1);
        EXPECT_EQ(UsbIndex.load(), -1);  // the empty list has no selection
        EXPECT_FALSE(dlg.isVisible());
    }
    {
        CMySelecConnecDlg dlg;
        dlg.show();
        Click(dlg, IDC_CANCEL);
        EXPECT_EQ(ConnectState.load(), -1);
        EXPECT_FALSE(dlg.isVisible());
    }
    {
        // Sets the close box apart from both buttons: Cancel would have turned this 1 into -1, and
        // OK would have replaced the 5 in UsbIndex with the list's selection. Closing leaves both
        // values alone.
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
    // A plain QDialog rejects itself on Esc and lets Enter press a default button; either would
    // normally end in this signal.
    QSignalSpy finished(&dlg, &QDialog::finished);
    dlg.show();
    auto* ok = dlg.Controls().Find(IDC_OK);
    ok->setFocus();
    // The keys go to the dialog, to the focused OK button and to a list, because a child widget
    // may handle a key itself or pass it up to its parent.
    for (QWidget* target : {static_cast<QWidget*>(&dlg), ok, dlg.Controls().Find(IDC_USB_LIST)}) {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(target, key);
    }
    PumpFor(20);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(finished.count(), 0);
    // Still 0, which is neither the 1 of OK nor the -1 of Cancel.
    EXPECT_EQ(ConnectState.load(), 0);
}

// --- Scans, against the simulated meter ---------------------------------------------

TEST_F(ConnectionDialogTest, UsbListShowsScannedMetersMarkedByIdentity) {
    sim::Simulator meter;
    meter.SetModelClass(1);
    const auto fixture = meter.StartUsb(app_test::UniqueDir("usb_list"), "SIM0042");
    visa::SetUsbPaths(fixture.sysfsRoot, fixture.devDir);
    // Must precede the construction, like the paths above, because the dialog fills its list while
    // it is being built.
    ConnectState = 1;
    CMySelecConnecDlg dlg;
    // The row is the serial number given to StartUsb() followed by the mark "(DMM)".
    EXPECT_EQ(Entries(dlg, IDC_USB_LIST), std::vector<std::string>({"SIM0042(DMM)"}));
    EXPECT_EQ(dlg.Controls().GetCurSel(IDC_USB_LIST), 0);
    // The scan has already selected row 0, yet picking that same row is what sets ResourceChosen
    // to 1.
    Pick(dlg, IDC_USB_LIST, 0);
    EXPECT_EQ(ResourceChosen.load(), 1);
    EXPECT_EQ(UsbIndex.load(), 0);
}

TEST_F(ConnectionDialogTest, ComTwiceRescansAndResetsTheLineParameters) {
    sim::Simulator meter;
    const std::string pty = meter.StartSerial();
    visa::SetSerialDeviceDir(app_test::UniqueDir("no_ports"));  // no system ports in the list
    ConnectState = 1;
    CMySelecConnecDlg dlg;
    Click(dlg, IDC_VIA_COM);
    // The first click scans too, but finds nothing because the pseudo-terminal has not been
    // announced yet.
    EXPECT_EQ(dlg.Controls().GetCount(IDC_COM_LIST), 0);
    Pick(dlg, IDC_BAUD, 2);
    Pick(dlg, IDC_PARITY, 2);
    EXPECT_EQ(BaudChosen.load(), 1);

    // With the path now known, clicking the already selected radio scans again and the port
    // appears, named "COM" plus its path.
    visa::SetSerialExtraPaths({pty});
    Click(dlg, IDC_VIA_COM);
    EXPECT_EQ(Entries(dlg, IDC_COM_LIST), std::vector<std::string>({"COM" + pty}));
    EXPECT_EQ(dlg.Controls().GetCurSel(IDC_COM_LIST), 0);
    EXPECT_EQ(dlg.Controls().GetCurSel(IDC_BAUD), 7);
    EXPECT_EQ(dlg.Controls().GetCurSel(IDC_PARITY), 0);
    // Eight rows, not sixteen: the second click refills the list instead of appending to it.
    EXPECT_EQ(dlg.Controls().GetCount(IDC_BAUD), 8);
    for (auto* flag : {&BaudChosen, &DataBitsChosen, &ParityChosen, &StopBitsChosen}) EXPECT_EQ(flag->load(), 0);
    Pick(dlg, IDC_COM_LIST, 0);
    EXPECT_EQ(ResourceChosen.load(), 1);
    EXPECT_EQ(SerialIndex.load(), 0);
}
