#include "held_ports.h"

#include <sys/ioctl.h>

#include <atomic>

namespace visa {
namespace {

// A slot is written only while it is Filling, and read only by whoever moves it out of
// Held, so a give-back at the process's end never meets a half-written entry.
enum SlotState : int { Free, Filling, Held };

struct HeldPort {
    std::atomic<int> state{Free};
    std::atomic<int> fd{-1};
    termios original{};
};
static_assert(std::atomic<int>::is_always_lock_free, "used from signal handlers");

// A session holds one port; a few more cover a scan's probe and a reconnect's overlap.
HeldPort g_ports[8];

void Restore(int fd, const termios& original) {
    tcsetattr(fd, TCSANOW, &original);
    ioctl(fd, TIOCNXCL);
}

}  // namespace

void NoteHeldPort(int fd, const termios& original) {
    for (HeldPort& slot : g_ports) {
        int expected = Free;
        if (!slot.state.compare_exchange_strong(expected, Filling)) continue;
        slot.fd = fd;
        slot.original = original;
        slot.state.store(Held, std::memory_order_release);
        return;
    }
    // All taken: the port is still given back when its session closes.
}

void GiveBackPort(int fd, const termios& original) {
    for (HeldPort& slot : g_ports) {
        int expected = Held;
        if (slot.state.load(std::memory_order_acquire) != Held || slot.fd != fd) continue;
        if (slot.state.compare_exchange_strong(expected, Free)) break;
    }
    Restore(fd, original);
}

void GiveBackHeldPorts() {
    for (HeldPort& slot : g_ports) {
        int expected = Held;
        if (!slot.state.compare_exchange_strong(expected, Filling, std::memory_order_acquire)) continue;
        Restore(slot.fd, slot.original);
        slot.state.store(Free, std::memory_order_release);
    }
}

}  // namespace visa
