#pragma once
// The process's last line of failure handling. Once installed, an uncaught C++ exception
// or a fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) on any thread writes one
// fixed message to stderr, shows it in a modal box drawn by a separate small program
// (the crashed process's own event loop may be blocked or broken), waits until the box is
// dismissed and then ends the process with kCrashExitCode. Nothing is cleaned up but what
// SetCrashCleanup names.

// The one message the user sees.
inline constexpr char kFatalErrorMessage[] =
    "The application encountered a fatal error and will exit. If this persists, check "
    "device/USB/COM drivers and avoid running multiple programs that use the same instrument.";

// Exit status of a process ended by the crash handler.
inline constexpr int kCrashExitCode = 70;

// File name of the box program, looked up next to the running executable (the build
// tree), then in kFatalBoxInstalledDir relative to it (an installed program), then on PATH.
inline constexpr char kFatalBoxProgram[] = "multavi-fatal-box";
inline constexpr char kFatalBoxInstalledDir[] = "../libexec/multavi";

// Installs CrashFilter process-wide, replacing earlier handlers, and gives the calling
// thread an alternate signal stack so a stack overflow there still reaches the handler.
// Other threads run the handler on their own stacks, which serves every fault but a
// stack overflow; that one still ends the process, by the signal, without the box.
// Safe to call more than once.
void InstallCrashHandler();

// Shows the message, waits for the box to be dismissed and ends the process. Runs inside
// a signal handler, so it uses async-signal-safe calls only. Never returns.
[[noreturn]] void CrashFilter();

// cleanup runs once the box has been dismissed, just before the process ends (after a
// fault anywhere, so it may use async-signal-safe calls only); nullptr runs nothing.
void SetCrashCleanup(void (*cleanup)());

// Replaces the box program by path (called with the message as its one argument), so a
// test can capture the message without a display. An empty path shows no box at all.
// Call before any fault, not from a signal handler.
void SetFatalBoxCommandForTest(const char* path);
