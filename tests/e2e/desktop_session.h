#pragma once
// One desktop session per test program: a network of its own with only loopback, a
// private X server, the simulated meter, and the real program started on that server as
// its own process. The tests of a program share it in their order (one connect serves
// several flows); each failure leaves a screenshot under build/<flavour>/screenshots/.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "sim/simulator.h"
#include "support/child_process.h"
#include "window_map.h"
#include "x_session.h"

namespace e2e {

// The exit status of a program that could not be shown the USB fixture as /sys and /dev.
inline constexpr int kNoMountView = 125;

class Session {
public:
    explicit Session(const std::string& name);
    ~Session();

    const std::string& Dir() const { return dir_; }
    XServer& X() { return *x_; }
    sim::Simulator& Meter() { return meter_; }
    const WindowMap& Map() const { return *map_; }

    // Starts the program with these options and waits for its main window. With a USB
    // fixture, the program sees the fixture's tree as /sys and its node in /dev (a mount
    // namespace of its own), so its scan finds the simulated meter where a real one is.
    void StartProgram(const std::vector<std::string>& options, const sim::Simulator::UsbFixture* usb = nullptr);
    Child& Program() { return program_; }
    const XWindow& Main() const { return main_; }

    // A click at a point given relative to a window's top-left corner.
    void ClickIn(const XWindow& window, QPoint at) const;
    void ClickMain(int controlId) const;
    // Opens the menu holding the item (a click on its title), then clicks the item; a
    // failure when the menu does not open (something covers the menu bar).
    void ChooseMenu(int commandId) const;
    // The open pop-up menu or list of the program, once it shows.
    XWindow WaitForPopup(int timeoutMs = 15000) const;
    // Keys and text for a window, sent once it holds the keyboard; a failure when it never does.
    void KeyTo(const XWindow& window, const std::string& keys) const;
    void TypeInto(const XWindow& window, const std::string& text) const;

    // The program's message box with this text (its size is that of such a box), once it
    // shows; then a click on its OK button.
    XWindow WaitForBox(const QString& text, int timeoutMs = 30000) const;
    void DismissBox(const QString& text) const;
    bool NoBoxShown() const;

    // Presses each function button, DCV last; a failure for each that did not select its
    // function at the meter.
    void PressEachFunctionButton();

    // A file dialog ("Save As" unless named): the path typed over its name field, Enter.
    void SaveAs(const std::string& path, const std::string& title = "Save As") const;
    // Opens a drop-down list by a click and picks the entry `down` places below the
    // current one with the arrow keys and Enter.
    void ChooseFromList(const XWindow& window, QPoint list, int down) const;

    void Screenshot(const std::string& name) const;
    // The window as it is drawn on the screen, once two looks in a row agree.
    QImage Picture(const XWindow& window) const;

private:
    bool FocusOn(const XWindow& window) const;

    std::string dir_;
    std::unique_ptr<XServer> x_;
    sim::Simulator meter_;
    std::unique_ptr<WindowMap> map_;
    Child program_;
    XWindow main_;
};

// The whole content of a file ("" when it cannot be read).
using child_process::ReadFile;
// The names in a folder that match a regular expression.
std::vector<std::string> FilesMatching(const std::string& dir, const std::string& pattern);

// Fixture base: the session of the test program, and a screenshot of each failure.
class DesktopTest : public ::testing::Test {
protected:
    static Session& S() { return *session_; }
    static bool HaveSession() { return session_ != nullptr; }
    static void StartSession(const std::string& name);
    static void TearDownTestSuite() { session_.reset(); }
    void SetUp() override {
        if (session_ == nullptr) GTEST_SKIP() << "no desktop session (see the message above)";
    }
    void TearDown() override;

private:
    static std::unique_ptr<Session> session_;
};

}  // namespace e2e
