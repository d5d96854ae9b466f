#pragma once
// The main window's handlers of the posted replies: the main display and the five
// readout boxes. They run on the window's thread, own the record they are given, and
// OnMeasData / OnDualData set DisplayDoneEvent as their last action, on every way out.
#include "platform/control_registry.h"
#include "platform/reply_record.h"

class DisplayControl;

namespace acquire {
// True while the first limit report writes the meter's own limits into the limit edits:
// those are what the meter holds, not a user's entry to check against the other edit,
// whose text is not yet the meter's.
bool FillingLimitEditsFromReport();
}  // namespace acquire

class AcquisitionHandlers {
public:
    AcquisitionHandlers(platform::ControlRegistry& controls, DisplayControl* display);
    ~AcquisitionHandlers();

    // Dispatches a posted message to its handler; false for a message not handled here.
    bool Dispatch(unsigned message, platform::ReplyRecordPtr record);

    int OnMeasData(platform::ReplyRecordPtr record);
    int OnSamplesData(platform::ReplyRecordPtr record);
    int OnMinData(platform::ReplyRecordPtr record);
    int OnMaxData(platform::ReplyRecordPtr record);
    int OnAverData(platform::ReplyRecordPtr record);
    int OnLimitData(platform::ReplyRecordPtr record);
    int OnDualData(platform::ReplyRecordPtr record);

private:
    int ShowStatistic(int box, platform::ReplyRecordPtr record);

    platform::ControlRegistry& controls_;
    DisplayControl* display_;
    bool dualFresh_ = false;  // a secondary reply arrived since the last main reading
};
