// Serial ports: "ASRL<device path>::INSTR" (or "ASRL<n>::INSTR" for ttyS<n-1>), raw mode
// through termios, line parameters from the VISA attributes, reads that end at the
// termination character, the byte count or the time-out. A session holds its port
// exclusively, as Linux serial programs do (TIOCEXCL and a flock), and gives it back with
// the settings it had.
#include <fcntl.h>
#include <glob.h>
#include <linux/serial.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "device_nodes.h"
#include "held_ports.h"
#include "instrument.h"
#include "stream_port.h"
#include "visa_paths.h"

namespace visa {
namespace {

// One rate in baud and the termios code for it. Apply looks a rate up here, so a rate missing from
// the table cannot be set.
struct BaudRate {
    unsigned rate;
    speed_t code;
};
constexpr BaudRate kBaudRates[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// One open port. OpenSerial calls TakeExclusive and then Init, in that order, before handing the
// object out; the attribute fields hold the line settings that Apply writes to the terminal.
class SerialInstrument : public Instrument {
public:
    explicit SerialInstrument(int fd) : port_(fd) {}
    ~SerialInstrument() override {
        // A session that never took the port must not write settings back, as original_ was not
        // filled in. This runs before port_ is destroyed, while the descriptor is still open.
        if (exclusive_) GiveBackPort(port_.fd(), original_);  // the flock goes with the descriptor
    }
    SerialInstrument(const SerialInstrument&) = delete;
    SerialInstrument& operator=(const SerialInstrument&) = delete;

    // Takes the port for this session alone; 0, or EBUSY when another program holds it
    // (in exclusive mode, or under a flock), which leaves the port untouched.
    int TakeExclusive() {
        int held = 0;
        // TIOCEXCL makes a later open() fail, but not for a privileged process, so the flag is
        // asked for here as well. When the ioctl itself fails, the flock decides.
        if (ioctl(port_.fd(), TIOCGEXCL, &held) == 0 && held != 0) return EBUSY;
        // EWOULDBLOCK alone means that somebody else has the lock; after other flock failures the
        // port is taken without one.
        if (flock(port_.fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return EBUSY;
        // The settings must be saved before Init switches to raw mode, or the destructor would
        // give back the changed ones.
        if (tcgetattr(port_.fd(), &original_) != 0) return 0;  // not a terminal: Init says so
        ioctl(port_.fd(), TIOCEXCL);
        exclusive_ = true;
        NoteHeldPort(port_.fd(), original_);
        return 0;
    }

    // Raw mode with the VISA defaults: 9600 baud, 8 data bits, no parity, one stop bit,
    // no flow control; what the port had received before is thrown away.
    bool Init() {
        termios t{};
        if (tcgetattr(port_.fd(), &t) != 0) return false;
        cfmakeraw(&t);
        // CLOCAL ignores the modem control lines, so a cable without carrier detect works; CREAD
        // turns the receiver on.
        t.c_cflag |= CLOCAL | CREAD;
        t.c_cflag &= ~CRTSCTS;
        t.c_iflag &= ~(IXON | IXOFF | IXANY);
        // With VMIN at 1 an empty queue answers EAGAIN on this non-blocking descriptor. A 0 would
        // look like the end of the stream when it follows a successful poll.
        t.c_cc[VMIN] = 1;
        t.c_cc[VTIME] = 0;
        if (tcsetattr(port_.fd(), TCSANOW, &t) != 0) return false;
        port_.DiscardInput();
        // Raw mode is in place by now; Apply reads it back and adds speed, data bits, parity and
        // stop bits from the field defaults.
        return Apply();
    }

    ViStatus SetAttribute(ViAttr attr, ViAttrState value) override {
        switch (attr) {
        case VI_ATTR_ASRL_BAUD: {
            const auto it = std::find_if(std::begin(kBaudRates), std::end(kBaudRates),
                                         [&](const BaudRate& b) { return b.rate == value; });
            // Checked before baud_ changes, because Apply uses its table lookup without testing
            // for a miss.
            if (it == std::end(kBaudRates)) return VI_ERROR_NSUP_ATTR_STATE;
            return Change(baud_, static_cast<unsigned>(value));
        }
        case VI_ATTR_ASRL_DATA_BITS:
            if (value < 5 || value > 8) return VI_ERROR_NSUP_ATTR_STATE;
            return Change(dataBits_, static_cast<unsigned>(value));
        case VI_ATTR_ASRL_PARITY:
            if (value > VI_ASRL_PAR_SPACE) return VI_ERROR_NSUP_ATTR_STATE;
            return Change(parity_, static_cast<unsigned>(value));
        case VI_ATTR_ASRL_STOP_BITS:
            // One and a half stop bits are refused: termios knows one or two.
            if (value != VI_ASRL_STOP_ONE && value != VI_ASRL_STOP_TWO) return VI_ERROR_NSUP_ATTR_STATE;
            return Change(stopBits_, static_cast<unsigned>(value));
        case VI_ATTR_ASRL_END_IN:
        case VI_ATTR_ASRL_END_OUT:
            // The end modes are used by Read and Write alone, so they are stored without touching
            // the port.
            if (value != VI_ASRL_END_NONE && value != VI_ASRL_END_TERMCHAR) return VI_ERROR_NSUP_ATTR_STATE;
            (attr == VI_ATTR_ASRL_END_IN ? endIn_ : endOut_) = static_cast<unsigned>(value);
            return VI_SUCCESS;
        default: return Instrument::SetAttribute(attr, value);
        }
    }

    ViStatus GetAttribute(ViAttr attr, ViAttrState* value) const override {
        switch (attr) {
        case VI_ATTR_ASRL_BAUD: *value = baud_; return VI_SUCCESS;
        case VI_ATTR_ASRL_DATA_BITS: *value = dataBits_; return VI_SUCCESS;
        case VI_ATTR_ASRL_PARITY: *value = parity_; return VI_SUCCESS;
        case VI_ATTR_ASRL_STOP_BITS: *value = stopBits_; return VI_SUCCESS;
        case VI_ATTR_ASRL_END_IN: *value = endIn_; return VI_SUCCESS;
        case VI_ATTR_ASRL_END_OUT: *value = endOut_; return VI_SUCCESS;
        default: return Instrument::GetAttribute(attr, value);
        }
    }

    ViStatus Write(const char* data, ViUInt32 count, ViUInt32* retCount) override {
        // Command and termination character go out in one write.
        std::string out(data, count);
        // Both settings must agree: endOut_ asks for the character, and sendEnd_ can still hold it
        // back.
        if (endOut_ == VI_ASRL_END_TERMCHAR && sendEnd_) out += termChar_;
        const ViStatus st = port_.WriteAll(out, timeoutMs_);
        // The caller's own count, without the added character: 5 bytes plus a terminator still
        // report 5.
        if (st >= VI_SUCCESS) *retCount = count;
        return st;
    }

    ViStatus Read(char* buf, ViUInt32 count, ViUInt32* retCount) override {
        // Either attribute is enough to stop at the character; to read through it, both must be
        // off.
        const bool stopAtTerm = endIn_ == VI_ASRL_END_TERMCHAR || termCharEnabled_;
        return port_.Read(buf, count, retCount, timeoutMs_, stopAtTerm, termChar_);
    }

    void DiscardInput() override { port_.DiscardInput(); }

private:
    // The field is set first because Apply takes its values from the fields. When the port
    // refuses, the old value returns: a failed step from 9600 to 115200 leaves baud_ at 9600.
    ViStatus Change(unsigned& field, unsigned value) {
        const unsigned old = field;
        field = value;
        if (Apply()) return VI_SUCCESS;
        field = old;
        return VI_ERROR_NSUP_ATTR_STATE;
    }

    // Starts from the terminal's current settings and replaces the line parameters alone, so the
    // raw mode set by Init survives each attribute change.
    bool Apply() {
        termios t{};
        if (tcgetattr(port_.fd(), &t) != 0) return false;
        const auto it = std::find_if(std::begin(kBaudRates), std::end(kBaudRates),
                                     [&](const BaudRate& b) { return b.rate == baud_; });
        cfsetispeed(&t, it->code);
        cfsetospeed(&t, it->code);
        constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
        // dataBits_ is kept within 5 to 8, which makes the index 0 to 3: 7 data bits give
        // kSizes[2], CS7. The old size bits are cleared first, as CSIZE is a field and not a
        // single flag.
        t.c_cflag = (t.c_cflag & ~CSIZE) | kSizes[dataBits_ - 5];
        // All three are cleared before the switch, so no parity needs no case of its own and
        // nothing remains of the previous mode.
        t.c_cflag &= ~(PARENB | PARODD | CMSPAR);
        switch (parity_) {
        case VI_ASRL_PAR_ODD: t.c_cflag |= PARENB | PARODD; break;
        case VI_ASRL_PAR_EVEN: t.c_cflag |= PARENB; break;
        // CMSPAR fixes the parity bit: with PARODD it is a constant 1 (mark), without it a
        // constant 0 (space).
        case VI_ASRL_PAR_MARK: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
        case VI_ASRL_PAR_SPACE: t.c_cflag |= PARENB | CMSPAR; break;
        default: break;
        }
        if (stopBits_ == VI_ASRL_STOP_TWO) t.c_cflag |= CSTOPB;
        else t.c_cflag &= ~CSTOPB;
        return tcsetattr(port_.fd(), TCSANOW, &t) == 0;
    }

    StreamPort port_;
    termios original_{};  // the settings given back when the session closes
    bool exclusive_ = false;
    unsigned baud_ = 9600, dataBits_ = 8, parity_ = VI_ASRL_PAR_NONE, stopBits_ = VI_ASRL_STOP_ONE;
    unsigned endIn_ = VI_ASRL_END_TERMCHAR, endOut_ = VI_ASRL_END_NONE;
};

// A ttyS node is listed only when a UART sits behind it.
bool HasUart(const std::string& path) {
    // O_NONBLOCK keeps open() from waiting for a carrier, and O_NOCTTY keeps the port from
    // becoming the controlling terminal. A node that cannot be opened is left off the list.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    serial_struct info{};
    // The kernel creates ttyS nodes for slots without hardware too; those report PORT_UNKNOWN.
    const bool real = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
    ::close(fd);
    return real;
}

// Natural order: ttyUSB2 before ttyUSB10.
bool NaturalLess(const std::string& a, const std::string& b) {
    // Index where the trailing digits begin. For a name made of digits alone find_last_not_of
    // gives npos, and adding 1 wraps it to 0.
    const auto digits = [](const std::string& s) { return s.find_last_not_of("0123456789") + 1; };
    const std::size_t da = digits(a), db = digits(b);
    const std::string pa = a.substr(0, da), pb = b.substr(0, db);
    if (pa != pb) return pa < pb;
    // With equal prefixes the numbers decide: 2 comes before 10, where a text comparison would put
    // "10" first. A name without trailing digits counts as 0.
    return std::atol(a.c_str() + da) < std::atol(b.c_str() + db);
}

std::vector<std::string> Glob(const std::string& pattern) {
    std::vector<std::string> out;
    glob_t g{};
    // No match is a non-zero result as well and yields an empty list.
    if (glob(pattern.c_str(), 0, nullptr, &g) == 0) {
        for (std::size_t i = 0; i < g.gl_pathc; ++i) out.emplace_back(g.gl_pathv[i]);
    }
    globfree(&g);
    std::sort(out.begin(), out.end(), NaturalLess);
    return out;
}

std::vector<std::string> ListSerial() {
    const Paths paths = CurrentPaths();
    // Configured extra ports come first and are listed without a probe.
    std::vector<std::string> ports = paths.serialExtra;
    for (const std::string& p : Glob(paths.serialDevDir + "/ttyS*")) {
        if (HasUart(p)) ports.push_back(p);
    }
    for (const char* kind : {"ttyUSB", "ttyACM", "ttyAMA"}) {
        for (std::string& p : Glob(paths.serialDevDir + "/" + kind + "*")) ports.push_back(std::move(p));
    }
    std::vector<std::string> names;
    for (const std::string& p : ports) names.push_back("ASRL" + p + "::INSTR");
    return names;
}

bool ClaimsSerial(const std::string& name) { return name.size() >= 4 && strncasecmp(name.c_str(), "ASRL", 4) == 0; }

// The device path inside ASRL<path>::INSTR; a bare number n means ttyS<n-1>.
std::string DevicePath(const std::string& name) {
    constexpr std::string_view kSuffix = "::INSTR";
    // At least one character must stand between "ASRL" and the suffix: "ASRL::INSTR" has 11
    // characters and is refused. The first four are skipped here without a check.
    if (name.size() <= 4 + kSuffix.size()) return {};
    if (strcasecmp(name.c_str() + name.size() - kSuffix.size(), kSuffix.data()) != 0) return {};
    std::string board = name.substr(4, name.size() - 4 - kSuffix.size());
    // "ASRL3::INSTR" leaves "3" and becomes ttyS2 in the serial device directory; anything but
    // pure digits is returned as the path itself.
    if (!board.empty() && std::all_of(board.begin(), board.end(), [](unsigned char c) { return std::isdigit(c); })) {
        const long n = std::atol(board.c_str());
        // Numbering starts at 1, so "ASRL0::INSTR" gives an empty path, which OpenSerial reports
        // as an invalid name.
        if (n < 1) return {};
        return CurrentPaths().serialDevDir + "/ttyS" + std::to_string(n - 1);
    }
    return board;
}

std::unique_ptr<Instrument> OpenSerial(const std::string& name, ViStatus* status) {
    const std::string path = DevicePath(name);
    if (path.empty()) {
        *status = VI_ERROR_INV_RSRC_NAME;
        return nullptr;
    }
    // The descriptor stays non-blocking for the whole session: StreamPort relies on EAGAIN to go
    // to poll(), where the time-out is kept.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since a later call may overwrite errno.
        const int error = errno;
        NoteOpenErrno(error);
        *status = error == EBUSY ? VI_ERROR_RSRC_BUSY : VI_ERROR_RSRC_NFOUND;
        return nullptr;
    }
    // From here the object owns fd, and the early returns below close it through the destructor.
    auto instr = std::make_unique<SerialInstrument>(fd);
    // Must come before Init, which changes the settings and empties the input queue of a port that
    // another program may be using.
    if (const int held = instr->TakeExclusive(); held != 0) {
        NoteOpenErrno(held);
        *status = VI_ERROR_RSRC_BUSY;
        return nullptr;
    }
    NoteOpenErrno(0);
    if (!instr->Init()) {
        *status = VI_ERROR_RSRC_NFOUND;  // not a terminal
        return nullptr;
    }
    return instr;
}

}  // namespace

std::string SerialDevicePath(const std::string& resource) { return DevicePath(resource); }

const Backend& SerialBackend() {
    static const Backend b{&ListSerial, &ClaimsSerial, &OpenSerial};
    return b;
}

}  // namespace visa
