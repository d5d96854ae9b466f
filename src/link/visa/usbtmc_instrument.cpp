// USB meters through the kernel usbtmc driver: discovered in sysfs (class usbmisc, the
// identity files of the parent USB device), opened as /dev/usbtmcN. A node without the
// usbtmc ioctls (the simulator's pseudo-terminal) is driven as a byte stream instead:
// poll() for the time-out and a line feed as the end of a reply.
#include <fcntl.h>
#include <linux/usb/tmc.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "instrument.h"
#include "message_reader.h"
#include "stream_port.h"
#include "visa_config.h"
#include "visa_paths.h"

namespace visa {
namespace {

namespace fs = std::filesystem;

struct UsbDevice {
    unsigned vendor = 0, product = 0;
    std::string serial;
    std::string node;      // /dev/usbtmcN
    std::string resource;  // USB0::0x1A2B::0x3C4D::<serial>::INSTR
};

std::string ReadLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

std::optional<unsigned> ParseHex(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (end == text.c_str() || *end != '\0' || v > 0xFFFF) return std::nullopt;
    return static_cast<unsigned>(v);
}

// Node number for natural order: usbtmc2 before usbtmc10.
long NodeNumber(const std::string& name) { return std::strtol(name.c_str() + std::strlen("usbtmc"), nullptr, 10); }

std::vector<UsbDevice> Discover() {
    const Paths paths = CurrentPaths();
    const fs::path classDir = fs::path(paths.sysfsRoot) / "class" / "usbmisc";
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms throughout: discovery never throws into a VISA call.
    for (fs::directory_iterator it(classDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("usbtmc", 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NodeNumber(a) < NodeNumber(b); });
    std::vector<UsbDevice> devices;
    for (const std::string& name : names) {
        // device -> the USB interface; its parent directory is the USB device.
        const fs::path iface = fs::canonical(classDir / name / "device", ec);
        if (ec) continue;
        const fs::path dev = iface.parent_path();
        const auto vendor = ParseHex(ReadLine(dev / "idVendor"));
        const auto product = ParseHex(ReadLine(dev / "idProduct"));
        if (!vendor || !product) continue;
        UsbDevice d;
        d.vendor = *vendor;
        d.product = *product;
        d.serial = ReadLine(dev / "serial");
        d.node = (fs::path(paths.usbDevDir) / name).string();
        char prefix[40];
        std::snprintf(prefix, sizeof prefix, "USB0::0x%04X::0x%04X::", d.vendor, d.product);
        d.resource = prefix + d.serial + "::INSTR";
        devices.push_back(std::move(d));
    }
    return devices;
}

// USB<board>::<vid>::<pid>::<serial>[::<interface>]::INSTR
const std::regex& UsbName() {
    static const std::regex re(R"(USB\d*::(0x[0-9A-F]+|\d+)::(0x[0-9A-F]+|\d+)::([^:]*)(::\d+)?::INSTR)",
                               std::regex::icase);
    return re;
}

// A vendor or product id as written in a resource name ("0x1A2B" or decimal); an id that
// does not fit 16 bits matches no device.
unsigned ParseId(const std::string& text) {
    const unsigned long v = std::strtoul(text.c_str(), nullptr, 0);
    return v > 0xFFFF ? 0x10000u : static_cast<unsigned>(v);
}

// Minimum the driver accepts for its time-out.
constexpr unsigned kMinDriverTimeoutMs = 100;

class UsbtmcInstrument : public Instrument {
public:
    explicit UsbtmcInstrument(int fd) : port_(fd), calls_(CurrentUsbtmcCalls()) {
        driver_ = SetDriverTimeout(timeoutMs_);
        if (!driver_) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        if (!driver_ && isatty(fd)) {
            // A pseudo-terminal standing in for the node: no line editing or translation.
            termios t{};
            if (tcgetattr(fd, &t) == 0) {
                cfmakeraw(&t);
                tcsetattr(fd, TCSANOW, &t);
            }
        }
        // A reply an earlier session gave up on must not answer this session's first query:
        // the driver clears the device's output queue, a stand-in node its input queue.
        if (driver_) calls_.ioctl(fd, USBTMC_IOCTL_CLEAR, nullptr);
        else port_.DiscardInput();
    }

    ViStatus SetAttribute(ViAttr attr, ViAttrState value) override {
        const ViStatus st = Instrument::SetAttribute(attr, value);
        if (st == VI_SUCCESS && attr == VI_ATTR_TMO_VALUE && driver_) SetDriverTimeout(timeoutMs_);
        return st;
    }

    ViStatus Write(const char* data, ViUInt32 count, ViUInt32* retCount) override {
        // One write() is one message; it ends with a line feed (the IEEE 488.2 terminator),
        // which also keeps message boundaries on a stream.
        std::string message(data, count);
        if (message.empty() || message.back() != '\n') message += '\n';
        if (driver_) {
            SetDriverTimeout(timeoutMs_);
            const ssize_t n = ::write(port_.fd(), message.data(), message.size());
            if (n < 0) {
                if (errno == ETIMEDOUT) calls_.ioctl(port_.fd(), USBTMC_IOCTL_ABORT_BULK_OUT, nullptr);
                return errno == ETIMEDOUT ? VI_ERROR_TMO : VI_ERROR_IO;
            }
            *retCount = std::min<ViUInt32>(count, static_cast<ViUInt32>(n));
            return VI_SUCCESS;
        }
        const ViStatus st = port_.WriteAll(message, timeoutMs_);
        if (st >= VI_SUCCESS) *retCount = count;
        return st;
    }

    ViStatus Read(char* buf, ViUInt32 count, ViUInt32* retCount) override {
        if (!driver_) {
            const ViStatus st = port_.Read(buf, count, retCount, timeoutMs_, true, '\n');
            return st == VI_SUCCESS_TERM_CHAR ? VI_SUCCESS : st;
        }
        // Each transfer is one driver read of no more than the read still wants; the message
        // ends where the driver says so.
        const ReadRules rules{timeoutMs_, false, termChar_, false};
        const ViStatus st =
            reader_.Read(buf, count, retCount, rules,
                         [this](char* dst, std::size_t max, unsigned waitMs) { return DriverRead(dst, max, waitMs); });
        if (st == VI_ERROR_TMO) calls_.ioctl(port_.fd(), USBTMC_IOCTL_ABORT_BULK_IN, nullptr);
        return st;
    }

    // Through the driver a reply stays in the device until it is read: only what this
    // session kept of an earlier transfer is dropped.
    void DiscardInput() override {
        if (driver_) reader_.Discard();
        else port_.DiscardInput();
    }

private:
    // The driver's own time-out, set only when it changes; false when the node has no driver.
    bool SetDriverTimeout(unsigned ms) {
        unsigned timeout = std::max(ms, kMinDriverTimeoutMs);
        if (timeout == driverTimeoutMs_) return true;
        if (calls_.ioctl(port_.fd(), USBTMC_IOCTL_SET_TIMEOUT, &timeout) != 0) return false;
        driverTimeoutMs_ = timeout;
        return true;
    }

    // One driver read, waiting no longer than the read's deadline allows.
    Arrival DriverRead(char* dst, std::size_t max, unsigned waitMs) {
        SetDriverTimeout(std::min(waitMs, timeoutMs_));
        ssize_t n;
        do {
            n = calls_.read(port_.fd(), dst, max);
        } while (n < 0 && errno == EINTR);
        if (n < 0) return {errno == ETIMEDOUT ? VI_ERROR_TMO : VI_ERROR_IO};
        __u8 attr = 0;
        const bool end = calls_.ioctl(port_.fd(), USBTMC_IOCTL_MSG_IN_ATTR, &attr) == 0
                             ? (attr & 1) != 0
                             : static_cast<std::size_t>(n) < max;  // older drivers: a short transfer ends it
        return {VI_SUCCESS, static_cast<std::size_t>(n), end};
    }

    StreamPort port_;
    const UsbtmcDriverCalls& calls_;
    MessageReader reader_;
    bool driver_ = false;
    unsigned driverTimeoutMs_ = 0;
};

std::vector<std::string> ListUsb() {
    std::vector<std::string> names;
    for (const UsbDevice& d : Discover()) names.push_back(d.resource);
    return names;
}

bool ClaimsUsb(const std::string& name) { return name.size() >= 3 && strncasecmp(name.c_str(), "USB", 3) == 0; }

std::unique_ptr<Instrument> OpenUsb(const std::string& name, ViStatus* status) {
    std::smatch m;
    if (!std::regex_match(name, m, UsbName())) {
        *status = VI_ERROR_INV_RSRC_NAME;
        return nullptr;
    }
    const unsigned vendor = ParseId(m[1]), product = ParseId(m[2]);
    const std::string serial = m[3];
    for (const UsbDevice& d : Discover()) {
        if (d.vendor != vendor || d.product != product || d.serial != serial) continue;
        const int fd = ::open(d.node.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        NoteOpenErrno(fd < 0 ? errno : 0);
        if (fd < 0) {
            *status = VI_ERROR_RSRC_NFOUND;
            return nullptr;
        }
        return std::make_unique<UsbtmcInstrument>(fd);
    }
    *status = VI_ERROR_RSRC_NFOUND;
    return nullptr;
}

}  // namespace

const Backend& UsbtmcBackend() {
    static const Backend b{&ListUsb, &ClaimsUsb, &OpenUsb};
    return b;
}

}  // namespace visa
