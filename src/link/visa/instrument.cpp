/*
 * Keeps the settings common to every session, reached as VISA attributes and held in protected
 * fields for the derived back ends.
 */
#include "instrument.h"

#include "visa_config.h"

namespace visa {

Instrument::Instrument() : timeoutMs_(DefaultIoTimeoutMs()) {}

ViStatus Instrument::SetAttribute(ViAttr attr, ViAttrState value) {
    switch (attr) {
    case VI_ATTR_TMO_VALUE: timeoutMs_ = static_cast<unsigned>(value); return VI_SUCCESS;
    case VI_ATTR_TERMCHAR:
        // The end character is one byte: 0x0A is stored, 0x100 is refused and the previous
        // character stays.
        if (value > 0xFF) return VI_ERROR_NSUP_ATTR_STATE;
        termChar_ = static_cast<char>(value);
        return VI_SUCCESS;
    case VI_ATTR_TERMCHAR_EN: termCharEnabled_ = value != 0; return VI_SUCCESS;
    case VI_ATTR_SEND_END_EN: sendEnd_ = value != 0; return VI_SUCCESS;
    default: return VI_ERROR_NSUP_ATTR;
    }
}

ViStatus Instrument::GetAttribute(ViAttr attr, ViAttrState* value) const {
    switch (attr) {
    case VI_ATTR_TMO_VALUE: *value = timeoutMs_; return VI_SUCCESS;
    // Without the cast, a stored 0xFF would widen from a signed char as -1 instead of reading back
    // as 255.
    case VI_ATTR_TERMCHAR: *value = static_cast<unsigned char>(termChar_); return VI_SUCCESS;
    // Reads back as 1 or 0, whatever nonzero value switched it on.
    case VI_ATTR_TERMCHAR_EN: *value = termCharEnabled_; return VI_SUCCESS;
    case VI_ATTR_SEND_END_EN: *value = sendEnd_; return VI_SUCCESS;
    default: return VI_ERROR_NSUP_ATTR;
    }
}

}  // namespace visa
