// Placeholder handlers; parsing and drawing come with the acquisition work.
#include "acquisition_handlers.h"

#include "display_control.h"
#include "pollers.h"

AcquisitionHandlers::AcquisitionHandlers(platform::ControlRegistry& controls, DisplayControl* display)
    : controls_(controls), display_(display) {}
AcquisitionHandlers::~AcquisitionHandlers() = default;

bool AcquisitionHandlers::Dispatch(unsigned message, platform::ReplyRecordPtr record) {
    switch (message) {
        case WM_MEAS_DATA: OnMeasData(std::move(record)); return true;
        case WM_SAMPLES_DATA: OnSamplesData(std::move(record)); return true;
        case WM_MIN_DATA: OnMinData(std::move(record)); return true;
        case WM_MAX_DATA: OnMaxData(std::move(record)); return true;
        case WM_AVER_DATA: OnAverData(std::move(record)); return true;
        case WM_LIMIT_DATA: OnLimitData(std::move(record)); return true;
        case WM_DUAL_DATA: OnDualData(std::move(record)); return true;
        default: return false;
    }
}

static void SignalDisplayDone() {
    if (auto* ev = DisplayDoneEvent.load()) ev->Set();
}

int AcquisitionHandlers::OnMeasData(platform::ReplyRecordPtr) { SignalDisplayDone(); return 1; }
int AcquisitionHandlers::OnSamplesData(platform::ReplyRecordPtr) { return 1; }
int AcquisitionHandlers::OnMinData(platform::ReplyRecordPtr) { return 1; }
int AcquisitionHandlers::OnMaxData(platform::ReplyRecordPtr) { return 1; }
int AcquisitionHandlers::OnAverData(platform::ReplyRecordPtr) { return 1; }
int AcquisitionHandlers::OnLimitData(platform::ReplyRecordPtr) { return 1; }
int AcquisitionHandlers::OnDualData(platform::ReplyRecordPtr) { SignalDisplayDone(); return 1; }
