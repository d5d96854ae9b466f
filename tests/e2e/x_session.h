#pragma once
// The parts of a desktop a person uses, for tests that drive the real program as its own
// process: a private X server (Xvfb on a free display), programs started on it, the
// windows they map, and real pointer clicks and key presses sent through the server's
// XTest extension (xdotool). Nothing here calls into the program under test.
#include <sys/types.h>

#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A child process, ended by its id when the object goes.
class Child {
public:
    Child() = default;
    // Starts argv[0] with argv and the extra environment (NAME=VALUE), output to logPath;
    // inChild runs in the new process just before the program (system calls only).
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& logPath,
          const std::function<void()>& inChild = {});
    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    ~Child();
    // Waits at most timeoutMs for the end; the exit status, or nullopt while it runs.
    std::optional<int> WaitForExit(int timeoutMs);
    void Kill();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct CommandResult {
    int status = -1;
    std::string out;
};
// Runs a program to its end and returns its standard output.
CommandResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// Polls cond every periodMs for at most timeoutMs (cond is asked at least once).
bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 30000, int periodMs = 50);

struct XWindow {
    unsigned long id = 0;
    QRect geometry;  // on the screen
    explicit operator bool() const { return id != 0; }
};

// An X server of its own: Xvfb on the first free display, 1600 x 1000 at 96 dpi.
class XServer {
public:
    explicit XServer(const std::string& logPath);
    ~XServer();
    std::vector<std::string> Environment() const { return {"DISPLAY=" + display_}; }

    // The visible top-level windows whose title is exactly title.
    std::vector<XWindow> Windows(const std::string& title) const;
    // The visible pop-ups (open menus and lists: windows no window manager may handle).
    std::vector<XWindow> PopupWindows() const;
    // Waits until exactly the wanted state: a window with that title shown (or none).
    XWindow WaitForWindow(const std::string& title, int timeoutMs = 30000) const;
    bool WaitUntilGone(const std::string& title, int timeoutMs = 30000) const;
    // The window's type as its owner declared it ("DIALOG", "POPUP_MENU", ...).
    std::string WindowType(unsigned long id) const;
    // Waits until the keyboard's input goes to the window (the server's input focus).
    bool WaitForFocus(const XWindow& window, int timeoutMs = 30000) const;

    // Input through the server, as a person's hands give it.
    void Click(QPoint screen, int button = 1) const;
    void DoubleClick(QPoint screen) const;
    void MovePointer(QPoint screen) const;
    // Keys go wherever the input focus is when the server takes them: a program still
    // busy with the click that gives a window the focus would miss them, so a test sends
    // them through Session::KeyTo and TypeInto, which wait for the focus first.
    void Key(const std::string& keys) const;  // xdotool key names: "Return", "ctrl+t"
    void Type(const std::string& text) const;
    // Moves a window, as a person drags it by its title bar; the window at its new place.
    XWindow Move(const XWindow& window, QPoint to) const;

    // The screen (or one window) as a PNG file; false when it could not be taken.
    bool Screenshot(const std::string& path, unsigned long window = 0) const;

private:
    std::vector<XWindow> VisibleWindows(bool popups) const;
    CommandResult XdoTool(const std::vector<std::string>& args) const;
    // The pointer move before a click, or nothing when the pointer is there already.
    std::vector<std::string> MoveTo(QPoint screen) const;
    pid_t serverPid_ = -1;
    std::string display_;
};

}  // namespace e2e
