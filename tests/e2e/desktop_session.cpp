/*
 * Runs the real program in isolation and drives it as a user would. DesktopTest::StartSession
 * first moves the test process into its own network namespace and then builds the Session, so the
 * X server, the simulated meter and the program that follow all live in that namespace.
 * StartProgram launches the program and records its main window in main_, which the click helpers
 * use together with the positions from map_. Actions go out as X clicks and keys. Their effects
 * are read back from the windows on the server or from the meter's state, by polling with a time
 * limit.
 */
#include "desktop_session.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <regex>
#include <thread>

#include "app/command_ids.h"
#include "common/control_ids.h"
#include "link/visa/visa_config.h"
#include "platform/message_box.h"
#include "support/qt_app.h"
#include "support/test_paths.h"

namespace e2e {
namespace {

// A network namespace with only loopback, up: the program's fixed LAN port 3000 is then
// this test program's alone, and nothing can reach another machine.
bool EnterOwnNetwork(std::string* why) {
    // The new namespace applies to the calling thread and to whatever threads and processes it
    // creates later, so this has to run before the session starts anything.
    if (unshare(CLONE_NEWNET) != 0) {
        *why = std::string("no network namespace of its own (needs root): ") + std::strerror(errno);
        return false;
    }
    // The socket carries no traffic; it is only the handle that the interface ioctls need.
    const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq lo{};
    std::strncpy(lo.ifr_name, "lo", IFNAMSIZ - 1);
    // The current flags are read first so that IFF_UP is added to them instead of replacing them.
    // The comma expression makes the assignment count as true, and a failed step stops the chain.
    const bool up = s >= 0 && ioctl(s, SIOCGIFFLAGS, &lo) == 0 && (lo.ifr_flags |= IFF_UP, true) &&
                    ioctl(s, SIOCSIFFLAGS, &lo) == 0;
    if (s >= 0) close(s);
    if (!up) *why = "loopback could not be brought up";
    return up;
}

// In the program's process, before it starts: the fixture's tree in place of /sys, and a
// /dev of the machine's own basic nodes, its pseudo-terminals and the fixture's usbtmc0.
// Where that cannot be made (a container without mount rights) it ends with kNoMountView.
void SeeUsbFixture(const std::string& sysfs, const std::string& hostDev, const std::string& nodeTarget) {
    // Making every mount private keeps the mounts below from propagating back to the machine's own
    // mount table.
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        _exit(kNoMountView);
    if (mount(sysfs.c_str(), "/sys", nullptr, MS_BIND | MS_REC, nullptr) != 0) _exit(kNoMountView);
    // The real /dev has to be bound to hostDev before the tmpfs covers it; afterwards hostDev is
    // the path by which the loops below reach the real nodes.
    if (mount("/dev", hostDev.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) _exit(kNoMountView);
    if (mount("tmpfs", "/dev", "tmpfs", 0, "mode=755") != 0) _exit(kNoMountView);
    char from[512], to[512];
    for (const char* name : {"null", "zero", "full", "random", "urandom", "tty", "ptmx"}) {
        std::snprintf(from, sizeof from, "%s/%s", hostDev.c_str(), name);
        std::snprintf(to, sizeof to, "/dev/%s", name);
        // A bind mount needs an existing target of the same kind, so an empty file is made for
        // each node, and in the next loop a directory for each folder.
        const int fd = open(to, O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) close(fd);
        mount(from, to, nullptr, MS_BIND, nullptr);
    }
    for (const char* name : {"pts", "shm"}) {
        std::snprintf(from, sizeof from, "%s/%s", hostDev.c_str(), name);
        std::snprintf(to, sizeof to, "/dev/%s", name);
        mkdir(to, 0755);
        mount(from, to, nullptr, MS_BIND | MS_REC, nullptr);
    }
    if (symlink(nodeTarget.c_str(), "/dev/usbtmc0") != 0) _exit(kNoMountView);
}

// Needs a non-null image, since it reads pixel (0, 0); Picture checks that first. The conversion
// to RGB32 makes the comparison one of colours alone, whatever format the picture was loaded in.
bool OneColour(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int row = 0; row < rgb.height(); ++row) {
        for (int col = 0; col < rgb.width(); ++col) {
            if (rgb.pixel(col, row) != first) return false;
        }
    }
    return true;
}

// mkdtemp writes the unique name over the X's in pattern itself. The result is empty when the
// folder cannot be made.
std::string MakeDir(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("multavi-e2e-" + name + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

}  // namespace

Session::Session(const std::string& name) : dir_(MakeDir(name)) {
    x_ = std::make_unique<XServer>(dir_ + "/xvfb.log");
    test_support::App();
    // The twins scan nothing of this machine and show no box.
    std::filesystem::create_directories(dir_ + "/empty");
    visa::SetUsbPaths(dir_ + "/empty", dir_ + "/empty");
    visa::SetSerialDeviceDir(dir_ + "/empty");
    platform::SetMessageBoxHook([](const QString&) {});
    map_ = std::make_unique<WindowMap>();
    meter_.SetTranscriptFile(dir_ + "/transcript.txt");
}

// The program goes before the meter and the X server it is connected to. The folder with the logs
// and the transcript is kept once any test of this test program has failed.
Session::~Session() {
    program_.Kill();
    meter_.Stop();
    x_.reset();
    if (!::testing::UnitTest::GetInstance()->Failed()) std::filesystem::remove_all(dir_);
}

void Session::StartProgram(const std::vector<std::string>& options, const sim::Simulator::UsbFixture* usb) {
    std::vector<std::string> argv{MULTAVI_APP};
    argv.insert(argv.end(), options.begin(), options.end());
    std::filesystem::create_directories(dir_ + "/home");
    std::filesystem::create_directories(dir_ + "/run");
    // The XDG runtime directory is required to be accessible to its owner only.
    std::filesystem::permissions(dir_ + "/run", std::filesystem::perms::owner_all);
    std::vector<std::string> env = x_->Environment();
    env.insert(env.end(), {"QT_QPA_PLATFORM=xcb", "HOME=" + dir_ + "/home", "XDG_RUNTIME_DIR=" + dir_ + "/run",
                           "QT_ACCESSIBILITY=0", "QT_SCALE_FACTOR=1", "QT_AUTO_SCREEN_SCALE_FACTOR=0"});
    std::function<void()> inChild;
    if (usb != nullptr) {
        const std::string hostDev = dir_ + "/host-dev", node = meter_.UsbNodeTarget();
        std::filesystem::create_directories(hostDev);
        // The paths are captured by value, so the function holds its own copies when it is run
        // later. Without a USB fixture inChild stays empty and the program sees the machine's /sys
        // and /dev.
        inChild = [sysfs = usb->sysfsRoot, hostDev, node] { SeeUsbFixture(sysfs, hostDev, node); };
    }
    program_ = Child(argv, env, dir_ + "/multavi.log", inChild);
    // Until the main window shows, or the program has ended without it (then at once).
    WaitFor(
        [&] {
            // A zero timeout makes this a single look, so that each round of the outer wait also
            // checks for an early exit. If the program ends first, main_ stays empty and the
            // caller has to test it.
            main_ = x_->WaitForWindow("Multavi", 0);
            return static_cast<bool>(main_) || program_.WaitForExit(0).has_value();
        },
        60000);
}

// Uses the position stored in window: for a window at (100, 50), the point (20, 10) is clicked at
// (120, 60) on the screen. A window moved since it was looked up has to be looked up again.
void Session::ClickIn(const XWindow& window, QPoint at) const { x_->Click(window.geometry.topLeft() + at); }

void Session::ClickMain(int controlId) const { ClickIn(main_, map_->MainControl(controlId)); }

XWindow Session::WaitForPopup(int timeoutMs) const {
    XWindow found;
    WaitFor(
        [&] {
            const std::vector<XWindow> popups = x_->PopupWindows();
            if (!popups.empty()) found = popups.front();
            return static_cast<bool>(found);
        },
        timeoutMs);
    return found;
}

void Session::ChooseMenu(int commandId) const {
    ClickIn(main_, map_->MenuTitle(commandId));
    if (commandId == ID_ABOUT) return;  // an item of the bar itself
    const XWindow popup = WaitForPopup();
    if (popup) ClickIn(popup, map_->MenuItem(commandId));
    else ADD_FAILURE() << "the menu of command " << commandId << " did not open";
}

bool Session::FocusOn(const XWindow& window) const {
    const bool focused = x_->WaitForFocus(window);
    EXPECT_TRUE(focused) << "the keyboard did not go to window " << window.id;
    return focused;
}

void Session::KeyTo(const XWindow& window, const std::string& keys) const {
    if (FocusOn(window)) x_->Key(keys);
}

void Session::TypeInto(const XWindow& window, const std::string& text) const {
    if (FocusOn(window)) x_->Type(text);
}

// A box is recognised by size and window type, not by reading its text. For an expected 300 by
// 120, the width must be 300 and the height 116 to 124. An empty window is returned on timeout.
XWindow Session::WaitForBox(const QString& text, int timeoutMs) const {
    const QSize size = WindowMap::BoxSize(text);
    XWindow found;
    WaitFor(
        [&] {
            for (const XWindow& w : x_->Windows("multavi")) {
                // The text sets the width; the button's icon under X may add a pixel or two.
                const bool sized =
                    w.geometry.width() == size.width() && std::abs(w.geometry.height() - size.height()) <= 4;
                if (sized && x_->WindowType(w.id) == "DIALOG") found = w;
            }
            return static_cast<bool>(found);
        },
        timeoutMs);
    return found;
}

void Session::DismissBox(const QString& text) const {
    const XWindow box = WaitForBox(text);
    if (box) ClickIn(box, WindowMap::BoxOk(text));
}

// Looks once without waiting, so a box that is about to open is not noticed; callers let time pass
// first.
bool Session::NoBoxShown() const {
    for (const XWindow& w : x_->Windows("multavi")) {
        if (x_->WindowType(w.id) == "DIALOG") return false;
    }
    return true;
}

void Session::SaveAs(const std::string& path, const std::string& title) const {
    const XWindow dialog = x_->WaitForWindow(title);
    if (!dialog) {
        ADD_FAILURE() << "no \"" << title << "\" dialog";
        return;
    }
    // The name field has the focus when the dialog opens.
    KeyTo(dialog, "ctrl+a");
    TypeInto(dialog, path);
    KeyTo(dialog, "Return");
    EXPECT_TRUE(x_->WaitUntilGone(title)) << "the \"" << title << "\" dialog stayed open";
}

void Session::PressEachFunctionButton() {
    const std::pair<int, int> functions[] = {
        {IDC_ACV, 2},  {IDC_DCI, 3},   {IDC_ACI, 4},  {IDC_FREQ, 5},  {IDC_PERIOD, 6}, {IDC_RES, 7},
        {IDC_CONT, 8}, {IDC_DIODE, 9}, {IDC_CAP, 10}, {IDC_TEMP, 11}, {IDC_DCV, 1},
    };
    for (const auto& [button, function] : functions) {
        ClickMain(button);
        // The wait also keeps the next click from going out before this one has taken effect. The
        // function number is copied into f because a structured binding cannot portably be
        // captured by a lambda before C++20.
        EXPECT_TRUE(WaitFor([&, f = function] { return meter_.State().function == f; }))
            << "button " << button << " did not select function " << function;
    }
}

void Session::ChooseFromList(const XWindow& window, QPoint list, int down) const {
    ClickIn(window, list);
    if (!WaitForPopup()) {
        ADD_FAILURE() << "the list did not open";
        return;
    }
    // The open list takes the keys that come to its window.
    for (int i = 0; i < down; ++i) KeyTo(window, "Down");
    KeyTo(window, "Return");
    // Lets the list close before the caller's next click, which might otherwise land on it.
    WaitFor([&] { return x_->PopupWindows().empty(); }, 5000);
}

void Session::Screenshot(const std::string& name) const {
    x_->Screenshot(test_support::ScreenshotDir() + "/" + name + ".png");
}

// Takes up to 40 looks, 100 ms apart, and returns the first that equals the one before it and has
// more than one colour. The first look can never match, as last is still null. When the picture
// never settles, the latest look is returned, which may be null or still changing.
QImage Session::Picture(const XWindow& window) const {
    const std::string path = dir_ + "/picture.png";
    QImage last;
    for (int look = 0; look < 40; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!x_->Screenshot(path, window.id)) continue;
        QImage now(QString::fromStdString(path));
        // A window of one colour is one not drawn yet (two such looks agree as well).
        if (!now.isNull() && now == last && !OneColour(now)) return now;
        last = now;
    }
    return last;
}

// The pattern has to match the whole name, not a part of it. A folder that cannot be opened gives
// an empty list, and the names come in no particular order.
std::vector<std::string> FilesMatching(const std::string& dir, const std::string& pattern) {
    std::vector<std::string> names;
    const std::regex re(pattern);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, re)) names.push_back(name);
    }
    return names;
}

std::unique_ptr<Session> DesktopTest::session_;

// On failure session_ stays null, which makes SetUp skip each test instead of failing it.
void DesktopTest::StartSession(const std::string& name) {
    std::string why;
    if (!EnterOwnNetwork(&why)) {
        std::fprintf(stderr, "e2e: %s\n", why.c_str());
        return;
    }
    session_ = std::make_unique<Session>(name);
}

// Also runs after a skipped test, hence the check for a session. The picture is named after suite
// and test, such as e2e_LanFrontPanel_AboutShowsTheHelpBoxAndF1DoesNothing.
void DesktopTest::TearDown() {
    if (session_ != nullptr && HasFailure()) {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        session_->Screenshot(std::string("e2e_") + info->test_suite_name() + "_" + info->name());
    }
}

}  // namespace e2e
