// multavi-crash-helper FAULT WHERE BOX
// Installs the crash handler, then faults. FAULT: exception, segv, bus, ill, fpe, abort.
// WHERE: worker (a worker faults while the main thread sleeps), modal (a worker faults
// while the main thread runs a modal message box), main (the main thread faults), event
// (a handler run by the main thread's event loop faults), two (two workers fault at the
// same moment). BOX: the box program to run, or "default" to let the handler find its own.
#include "app/crash_handler.h"

#include <sys/mman.h>
#include <unistd.h>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// The faults must reach the handler as real faults, not as sanitizer reports.
#define RAW_FAULT __attribute__((noinline, no_sanitize("address", "undefined", "thread")))

RAW_FAULT void NullWrite() {
    volatile int* volatile target = nullptr;
    *target = 1;
}

RAW_FAULT void ReadPastEndOfMappedFile() {
    char name[] = "/tmp/multavi-bus-XXXXXX";
    const int fd = mkstemp(name);
    unlink(name);
    // The file is empty: touching its first mapped page raises SIGBUS.
    auto* page = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
    if (page == MAP_FAILED) std::abort();
    (void)page[0];
}

RAW_FAULT void IllegalInstruction() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_trap();  // ud2
#else
    raise(SIGILL);
#endif
}

RAW_FAULT void DivideByZero() {
#if defined(__x86_64__) || defined(__i386__)
    // Both operands volatile: 1 / x alone is compiled without a division.
    volatile int numerator = 7;
    volatile int zero = 0;
    volatile int quotient = numerator / zero;
    (void)quotient;
#else
    raise(SIGFPE);  // other processors do not trap on integer division by zero
#endif
}

void Fault(const std::string& kind) {
    if (kind == "exception") throw std::runtime_error("nobody catches this");
    if (kind == "segv") NullWrite();
    if (kind == "bus") ReadPastEndOfMappedFile();
    if (kind == "ill") IllegalInstruction();
    if (kind == "fpe") DivideByZero();
    if (kind == "abort") std::abort();
    std::fprintf(stderr, "unknown fault %s\n", kind.c_str());
    std::_Exit(2);
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FAULT WHERE BOX\n", argv[0]);
        return 2;
    }
    const std::string fault = argv[1];
    const std::string where = argv[2];
    if (std::strcmp(argv[3], "default") != 0) SetFatalBoxCommandForTest(argv[3]);
    InstallCrashHandler();

    if (where == "main") Fault(fault);
    if (where == "worker") {
        std::thread([fault] {
            SleepMs(50);
            Fault(fault);
        }).detach();
        SleepMs(20000);
    }
    if (where == "two") {
        std::atomic<bool> go{false};
        for (int i = 0; i < 2; ++i)
            std::thread([&go, fault] {
                while (!go) std::this_thread::yield();
                Fault(fault);
            }).detach();
        go = true;
        SleepMs(20000);
    }
    if (where == "event") {
        QApplication app(argc, argv);
        QTimer::singleShot(0, [fault] { Fault(fault); });
        app.exec();
    }
    if (where == "modal") {
        QApplication app(argc, argv);
        std::atomic<bool> inModal{false};
        std::thread([&inModal, fault] {
            while (!inModal) SleepMs(5);
            Fault(fault);
        }).detach();
        // Runs once the box's own event loop is going.
        QTimer::singleShot(0, [&inModal] { inModal = true; });
        QMessageBox box(QMessageBox::NoIcon, "multavi", "a modal box of the program", QMessageBox::Ok);
        box.exec();
    }
    std::fprintf(stderr, "the fault did not end the process\n");
    return 3;
}
