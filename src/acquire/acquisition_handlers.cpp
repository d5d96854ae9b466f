/*
 * Turns the meter's posted replies into what the main window shows. Dispatch picks a handler by
 * message and hands it the record; OnMeasData builds the whole frame content, draws it and feeds
 * the trend, while the statistics and limit handlers write text boxes. A secondary reply only
 * stores DualText and sets dualFresh_, so it appears with the next main reading. Statistics and
 * limit reports share boxes, and StatisticsOn and LimitsOn decide which of them may write.
 */
#include "acquisition_handlers.h"

#include <utility>

#include "common/codes.h"
#include "common/control_ids.h"
#include "common/shared_state.h"
#include "display_control.h"
#include "display_frame.h"
#include "display_state.h"
#include "function_tables.h"
#include "handler_exit.h"
#include "pollers.h"
#include "reading_parser.h"
#include "readouts.h"
#include "trend_feed.h"

namespace {

std::string ReplyText(const platform::ReplyRecordPtr& record) { return record ? record->text : std::string(); }

bool g_fillingLimitEdits = false;  // the window's thread only

}  // namespace

bool acquire::FillingLimitEditsFromReport() { return g_fillingLimitEdits; }

AcquisitionHandlers::AcquisitionHandlers(platform::ControlRegistry& controls, DisplayControl* display)
    : controls_(controls), display_(display) {}
AcquisitionHandlers::~AcquisitionHandlers() = default;

// The handler's return value is ignored; true means only that the message was recognised.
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

int AcquisitionHandlers::OnMeasData(platform::ReplyRecordPtr record) {
    // Declared first so that it is destroyed last, after the handler's other locals; keep it at
    // the top.
    HandlerExit exit(record, true);
    DisplayFrameContent content;
    content.dual = DualOn == 1;
    content.main = ParseMainReading(PrepareMainReply(ReplyText(record)));
    content.kind = ClassifyReading(content.main.value);
    if (content.dual) content.secondaryUnitCode = ParseSecondaryReading();
    content.functionName = CurrentFunction == function_code::None
                               ? IdentifyFunction(GetFunctionName(), content.dual)
                               : std::string(acquire::FunctionDisplayName(CurrentFunction));
    content.trigger = TriggerOn == 1;
    // This advances BlinkCount, so it must run once per main reading, even when there is no
    // display to draw on.
    content.blinkOff = StepRunStatus(content.trigger, BlinkCount);
    if (content.dual) {
        content.secondaryLabel = acquire::SecondaryLabel(ModelClass, CurrentFunction, SecondaryIndex);
        content.secondaryValue = DualText;
    }
    if (display_ != nullptr) {
        // For the 580 x 250 control this is 574 x 244, equal to kDisplayFrameSize. DrawFrame calls
        // the lambda before it returns, so the reference to content stays valid.
        const QRect area(0, 0, display_->width() - 6, display_->height() - 6);
        display_->DrawFrame(area, [&](QImage& frame) { DrawDisplayFrame(content, frame); });
    }
    // Reading and clearing the flag together makes one secondary reply count as fresh for one main
    // reading only; later frames may still show the old DualText but pass false.
    FeedTrend(content, std::exchange(dualFresh_, false));
    return 1;
}

int AcquisitionHandlers::OnSamplesData(platform::ReplyRecordPtr record) {
    HandlerExit exit(record, false);
    if (StatisticsOn == 1) controls_.SetText(IDC_SAMPLES, SamplesReadout(ReplyText(record)));
    return 1;
}

int AcquisitionHandlers::ShowStatistic(int box, platform::ReplyRecordPtr record) {
    HandlerExit exit(record, false);
    // A reply that comes in after statistics were switched off is dropped, as the box may hold a
    // limit report by then.
    if (StatisticsOn == 1) controls_.SetText(box, StatisticsReadout(ReplyText(record)));
    return 1;
}

int AcquisitionHandlers::OnMinData(platform::ReplyRecordPtr record) {
    return ShowStatistic(IDC_MIN, std::move(record));
}
int AcquisitionHandlers::OnMaxData(platform::ReplyRecordPtr record) {
    return ShowStatistic(IDC_MAX, std::move(record));
}
int AcquisitionHandlers::OnAverData(platform::ReplyRecordPtr record) {
    return ShowStatistic(IDC_AVER, std::move(record));
}

int AcquisitionHandlers::OnLimitData(platform::ReplyRecordPtr record) {
    HandlerExit exit(record, false);
    if (LimitsOn == 1) {
        const LimitReport report = SplitLimitReport(ReplyText(record));
        // The readouts show the report in place of the statistics: Samples the low limit, Aver the
        // high limit, Min the status, Max and Rel value the low and high failures. The limit edits
        // take the meter's limits from the first report after arming only.
        const bool fillLimitEdits = LimitEditsArmed == 0;
        controls_.SetText(IDC_SAMPLES, report.fields[0]);
        // Raised before the low limit is written and lowered after the high one: between those
        // writes the edits hold one limit from the report and one older text.
        g_fillingLimitEdits = fillLimitEdits;
        if (fillLimitEdits) controls_.SetText(IDC_LOW_LIMIT, report.fields[0]);
        controls_.SetText(IDC_AVER, report.fields[1]);
        if (fillLimitEdits) controls_.SetText(IDC_HIGH_LIMIT, report.fields[1]);
        g_fillingLimitEdits = false;
        controls_.SetText(IDC_MIN, report.fields[2]);
        controls_.SetText(IDC_MAX, report.fields[3]);
        controls_.SetText(IDC_REL_VALUE, report.fields[4]);
    }
    // Set even when LimitsOn is not 1, so such a report also uses up the one-time fill; the edits
    // are filled again only after LimitEditsArmed returns to 0.
    LimitEditsArmed = 1;
    return 1;
}

int AcquisitionHandlers::OnDualData(platform::ReplyRecordPtr record) {
    HandlerExit exit(record, true);
    DualText = ConvertReply(ReplyText(record));
    dualFresh_ = true;
    return 1;
}
