#pragma once
// One open instrument session of the VISA layer; a back end per transport derives from it.
// Calls on one instrument are serialised by the session table.
#include <memory>
#include <string>
#include <vector>

#include "visa_api.h"

namespace visa {

class Instrument {
public:
    virtual ~Instrument() = default;

    // Handles the attributes common to every session; a back end adds its own first.
    virtual ViStatus SetAttribute(ViAttr attr, ViAttrState value);
    virtual ViStatus GetAttribute(ViAttr attr, ViAttrState* value) const;
    virtual ViStatus Write(const char* data, ViUInt32 count, ViUInt32* retCount) = 0;
    virtual ViStatus Read(char* buf, ViUInt32 count, ViUInt32* retCount) = 0;
    // Throws away what has arrived and not been read.
    virtual void DiscardInput() {}

protected:
    unsigned timeoutMs_ = 0;  // set from DefaultIoTimeoutMs at construction
    char termChar_ = '\n';
    bool termCharEnabled_ = false;
    bool sendEnd_ = true;

    Instrument();
};

// A back end: which resources it can list now, and how to open one of them.
struct Backend {
    std::vector<std::string> (*list)();
    // True when name belongs to this back end (even if the device is absent).
    bool (*claims)(const std::string& name);
    // Opens name; nullptr with *status set on failure.
    std::unique_ptr<Instrument> (*open)(const std::string& name, ViStatus* status);
};

const Backend& UsbtmcBackend();
const Backend& SerialBackend();

}  // namespace visa
