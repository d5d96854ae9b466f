/*
 * Turns the link options into the program's shared connection settings, then asks the meter to
 * identify itself. A LAN link needs only its address; for USB and serial, ChooseVisaResource scans
 * and stores the index of the matching entry. CurrentMeterLink takes no arguments, so the link
 * kind and the selection have to be stored before it is called. The identity reply then decides
 * between returning the link and an error text that names the place and what answered there.
 */
#include "meter_connection.h"

#include <unistd.h>

#include <cstring>

#include "acquire/poll_table.h"
#include "acquire/reading_parser.h"
#include "common/shared_state.h"
#include "connect/connect_rules.h"
#include "connect/meter_identification.h"
#include "link/lan_link.h"
#include "link/visa/visa_config.h"
#include "link/visa_session.h"
#include "link/visa_state.h"
#include "link/wire_trace.h"

namespace {

constexpr int kUsbScan = 1;
constexpr int kSerialScan = 3;

// An index below 0 leaves the setting and its flag as they were; 0 and above, so the first entry
// of a list too, is stored and marked as chosen.
void ChooseSerialParams(const LoggerOptions& options) {
    const auto choose = [](int index, std::atomic<int>& to, std::atomic<int>& chosen) {
        if (index < 0) return;
        to = index;
        chosen = 1;
    };
    choose(options.baudIndex, BaudIndex, BaudChosen);
    choose(options.dataBitsIndex, DataBitsIndex, DataBitsChosen);
    choose(options.parityIndex, ParityIndex, ParityChosen);
    choose(options.stopBitsIndex, StopBitsIndex, StopBitsChosen);
}

// The VISA selection the connection dialog would make; false with *error when the scan
// found nothing to choose.
bool ChooseVisaResource(const LoggerOptions& options, std::string* error) {
    if (options.link == LoggerLink::Serial) {
        // F_OK asks only whether the path exists. A port that is there but cannot be opened
        // passes, and is reported after the scan with its reason.
        if (access(options.serialPath.c_str(), F_OK) != 0) {
            *error = "no serial port " + options.serialPath;
            return false;
        }
        UseSerial = 1;
        ChooseSerialParams(options);
        // The parameters and the path go in before the scan, as VisaScan is told nothing but the
        // kind of scan.
        visa::SetSerialExtraPaths({options.serialPath});
        VisaScan(kSerialScan);
        for (int i = 0; i < SerialCount; ++i) {
            // The path need only occur within the scanned name, and the first such entry is taken.
            if (SerialNames.Get(static_cast<std::size_t>(i)).find(options.serialPath) == std::string::npos) continue;
            ResourceChosen = 1;
            SerialIndex = i;
            return true;
        }
        *error = "cannot open " + options.serialPath;
        // Adds the system's reason for each refusal of this port, as in "cannot open /dev/ttyS0:
        // Permission denied".
        for (const PortRefusal& refusal : SerialRefusals()) {
            if (refusal.resource.find(options.serialPath) != std::string::npos && refusal.error != 0)
                *error += ": " + std::string(std::strerror(refusal.error));
        }
        return false;
    }
    UseSerial = 0;
    VisaScan(kUsbScan);
    if (UsbCount <= 0) {
        *error = "no meter found on USB";
        return false;
    }
    if (options.usbResource.empty()) {
        ResourceChosen = -1;  // entry 0, the first meter found
        return true;
    }
    // Here the name must match in full, unlike the serial path above.
    for (int i = 0; i < UsbCount; ++i) {
        if (UsbNames.Get(static_cast<std::size_t>(i)) == options.usbResource) {
            ResourceChosen = 1;
            UsbIndex = i;
            return true;
        }
    }
    *error = "no USB meter " + options.usbResource + " found";
    return false;
}

// A phrase to be set into the middle of an error message, such as "no meter answered on USB".
std::string Where(const LoggerOptions& options) {
    switch (options.link) {
    case LoggerLink::Lan: return "on the LAN at " + LanAddressText(options);
    case LoggerLink::Serial: return "on " + options.serialPath;
    case LoggerLink::Usb: break;
    }
    return options.usbResource.empty() ? "on USB" : "at " + options.usbResource;
}

// Why the identity reply named no class the link can serve: nothing answered, a class 3
// meter on the LAN (whose commands that link does not carry), or another device.
std::string Unidentified(const LoggerOptions& options, const std::string& identity) {
    const std::string line = FirstLine(identity);
    // An empty first line and one of spaces alone both count as no answer.
    if (line.find_first_not_of(' ') == std::string::npos) return "no meter answered " + Where(options);
    const std::string shown = "\"" + EscapeWireBytes(line) + "\"";
    if (options.link == LoggerLink::Lan &&
        connect_rules::IdentityClass(line, model_class::Class3) == model_class::Class3)
        return "the meter " + Where(options) + " is a class 3 meter (" + shown +
               "), which is reached over USB or a serial port only";
    return "the device " + Where(options) + " answered *IDN? with " + shown + ", which names no meter class";
}

}  // namespace

// Without a line end find_first_of gives npos, and substr then returns the whole reply.
std::string FirstLine(const std::string& reply) { return reply.substr(0, reply.find_first_of("\r\n")); }

std::string LanAddressText(const LoggerOptions& options) {
    return options.lanAddress + (options.lanPort != 0 ? ":" + std::to_string(options.lanPort) : std::string());
}

const MeterLink* ConnectMeter(const LoggerOptions& options, std::string* error) {
    ConnectState = 1;
    if (options.link == LoggerLink::Lan) {
        SetLanAddress(options.lanAddress);
        // Port 0 leaves the link's port setting untouched, just as LanAddressText leaves it out of
        // the text.
        if (options.lanPort != 0) SetLanPort(options.lanPort);
        LinkKind = link_kind::Lan;
    } else {
        LinkKind = link_kind::Visa;
        if (!ChooseVisaResource(options, error)) return nullptr;
    }
    const MeterLink* link = CurrentMeterLink();
    std::string identity;
    if (IdentifyMeter(*link, &identity) == 0) {
        *error = Unidentified(options, identity);
        return nullptr;
    }
    return link;
}
