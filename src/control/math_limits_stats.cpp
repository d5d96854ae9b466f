#include "math_limits_stats.h"

#include <QString>
#include <algorithm>

#include "acquire/acquisition_handlers.h"
#include "acquire/local_text.h"
#include "acquire/pollers.h"
#include "acquire/unit_tables.h"
#include "app/main_window.h"
#include "common/codes.h"
#include "common/control_ids.h"
#include "common/function_rows.h"
#include "common/shared_state.h"
#include "function_buttons.h"
#include "limit_values.h"
#include "platform/message_box.h"
#include "platform/time_base.h"
#include "reset_measurement_controls.h"
#include "send_command.h"
#include "statistics_readouts.h"

namespace control {
namespace {

constexpr int kStatisticsTimer = 2;
constexpr int kLimitsTimer = 3;
constexpr unsigned kButtonHoldMs = 500;  // the Statistics and Limits buttons stay disabled
constexpr int kLimitRepeats = 6;
// Limits switches the calculation off in three rounds: a pause, then two switch-offs.
constexpr int kLimitsSwitchOffRounds = 3;
constexpr unsigned kLimitsSwitchOffPauseMs = 500;

// How a calculation command goes out, by link and class.
struct CalcSend {
    int count;             // VISA classes 1 and 2, and LAN
    unsigned pauseMs;      // before each of those
    int smallCount;        // VISA class 4
    AckFallback fallback;  // VISA class 3: acknowledged, then this when no "OK" came
    int fallbackCount;
};
constexpr CalcSend kStatisticsSwitchOff{3, 80, 1, AckFallback::Queries, 1};
constexpr CalcSend kStatisticsCommand{6, 0, 1, AckFallback::Queries, 1};
constexpr CalcSend kMathCommand{6, 0, 6, AckFallback::Queries, 3};
constexpr CalcSend kDbmCommand{6, 0, 6, AckFallback::Writes, 4};
constexpr CalcSend kDbCommand{6, 0, 6, AckFallback::Writes, 6};

void SendCalc(const std::string& command, const CalcSend& how) {
    const int link = LinkKind, modelClass = ModelClass;
    if (link != link_kind::Visa && link != link_kind::Lan) return;
    if (link == link_kind::Visa && modelClass == model_class::Class3) {
        SendAcknowledged(command, how.fallback, how.fallbackCount);
        return;
    }
    if (link == link_kind::Visa && modelClass == model_class::Small) {
        SendRepeated(command, how.smallCount);
        return;
    }
    for (int i = 0; i < how.count; ++i) {
        if (how.pauseMs != 0) platform::Pause(how.pauseMs);
        SendCommand(command);
    }
}

struct Caption {
    MainControlId id;
    const char* text;
};
const Caption kStatisticsCaptions[] = {
    {IDC_SAMPLES_LABEL, "Samples"},     {IDC_MAX_LABEL, "Max"}, {IDC_MIN_LABEL, "Min"}, {IDC_AVER_LABEL, "Aver"},
    {IDC_REL_VALUE_LABEL, "Rel value"},
};
const Caption kLimitsCaptions[] = {
    {IDC_SAMPLES_LABEL, "Low limit"}, {IDC_MAX_LABEL, "Low failures"},        {IDC_MIN_LABEL, "Status"},
    {IDC_AVER_LABEL, "High limit"},   {IDC_REL_VALUE_LABEL, "High failures"}, {IDC_RANGE_LABEL, "Low Limit"},
    {IDC_SPEED_LABEL, "High Limit"},
};

template <std::size_t N>
void SetCaptions(platform::ControlRegistry& controls, const Caption (&captions)[N]) {
    for (const Caption& c : captions) controls.SetText(c.id, c.text);
}

// Both limit edits start with a zero in the function's unit; other functions keep the text.
const char* InitialLimitText(int function) {
    const function_rows::FunctionRow* row = function_rows::RowOf(function);
    return row != nullptr ? row->initialLimitText : nullptr;
}

// --- the limit edits ---------------------------------------------------------------
// Writing an edit runs its change handling at once, nested in the writer. A correction
// settles within two levels; a pair no correction can settle (a low limit over the bound,
// left by another mode) would nest without end, so the handling stops at three.
constexpr int kMaxLimitNesting = 3;
int g_limitNesting = 0;
// A message box runs its own event loop: a limit report arriving meanwhile writes the
// edits, and their handling must not start inside the one that raised the box.
bool g_limitBoxOpen = false;

class LimitNesting {
public:
    LimitNesting() { ++g_limitNesting; }
    ~LimitNesting() { --g_limitNesting; }
    LimitNesting(const LimitNesting&) = delete;
    LimitNesting& operator=(const LimitNesting&) = delete;
};

const char* const kExceedText = "High limit setting exceed the upper limit or lower limit!";

void ShowLimitMessage(QWidget* parent, const char* text) {
    g_limitBoxOpen = true;
    platform::MessageBox(parent, QString::fromLatin1(text));
    g_limitBoxOpen = false;
}

void SendLimit(const char* keyword, const std::string& value) {
    SendRepeated(CutCommand(std::string(keyword) + value), kLimitRepeats);
}

// Cont: the threshold is the high-limit edit's text before its ohm sign.
void SendThreshold(platform::ControlRegistry& controls) {
    std::string text = controls.GetText(IDC_HIGH_LIMIT);
    acquire::CutBefore(text, acquire::kOhm);
    SendLimit("CONT:THReshold ", text);
}

bool LimitHandlingBlocked() { return g_limitBoxOpen || g_limitNesting >= kMaxLimitNesting; }

// The changed edit as its handling reads it: the number, the unit of the text as typed,
// and the function's bound.
struct LimitEdit {
    float value;
    int unit;
    bool hasBound;
    LimitBound bound;
};

// The frame of both edits' handling: the checks run only in limits mode, on the changed
// edit and the number in the other one, and not on the meter's own limits as the first
// report writes them; in Cont either change sends the threshold.
template <typename Check>
void HandleLimitChange(platform::ControlRegistry& controls, int changed, int other, Check check) {
    if (LimitHandlingBlocked()) return;
    const LimitNesting nesting;
    if (LimitsOn == 1 && !acquire::FillingLimitEditsFromReport()) {
        const std::string text = controls.GetText(changed);
        LimitEdit edit{LeadingNumber(text), LimitUnitCode(text), false, {}};
        edit.hasBound = UpperBound(CurrentFunction, &edit.bound);
        check(edit, LeadingNumber(controls.GetText(other)));
    }
    if (ContThresholdMode == 1) SendThreshold(controls);
}

}  // namespace

void ChooseDecibels(int position) {
    if (position == 0) SendCalc("CALCulate:FUNCtion DBM", kDbmCommand);
    else if (position == 1) SendCalc("CALCulate:FUNCtion DB", kDbCommand);
}

void HighLimitChanged(platform::ControlRegistry& controls, QWidget* parent) {
    HandleLimitChange(controls, IDC_HIGH_LIMIT, IDC_LOW_LIMIT, [&](LimitEdit& high, float low) {
        if (high.hasBound && high.value > high.bound.value) {
            ShowLimitMessage(parent, kExceedText);
            high.value = high.bound.value;
            controls.SetText(IDC_HIGH_LIMIT, high.bound.text);
        }
        std::string value = FormatLimit(high.value);
        if (high.value < low) {
            ShowLimitMessage(parent, "High limit setting error!");
            // Raised above the low limit, but never past the bound it was just held to.
            const float raised = low + 1;
            value = FormatLimit(high.hasBound ? std::min(raised, high.bound.value) : raised);
            controls.SetText(IDC_HIGH_LIMIT, value + LimitUnitSuffix(high.unit));
        }
        if (LimitEditsArmed == 1) SendLimit("CALCulate:LIMit:UPPer ", value);
    });
}

void LowLimitChanged(platform::ControlRegistry& controls, QWidget* parent) {
    HandleLimitChange(controls, IDC_LOW_LIMIT, IDC_HIGH_LIMIT, [&](LimitEdit& low, float high) {
        if (low.hasBound && low.value > low.bound.value) {
            ShowLimitMessage(parent, kExceedText);
            // The edit shows the value that is sent, never above the bound itself.
            low.value = std::min(high, low.bound.value);
            controls.SetText(IDC_LOW_LIMIT, FormatLimit(low.value) + LimitUnitSuffix(low.unit));
        }
        std::string value = FormatLimit(low.value);
        if (high < low.value) {
            ShowLimitMessage(parent, "Low limit setting error!");
            value = FormatLimit(high - 1);
            controls.SetText(IDC_LOW_LIMIT, value + LimitUnitSuffix(low.unit));
        }
        if (LimitEditsArmed == 1) SendLimit("CALCulate:LIMit:LOWer ", value);
    });
}

}  // namespace control

void CVoltaryxv1Dlg::OnHighLimitChange() { control::HighLimitChanged(m_controls, this); }
void CVoltaryxv1Dlg::OnLowLimitChange() { control::LowLimitChanged(m_controls, this); }

void CVoltaryxv1Dlg::OnStatistics() {
    using namespace control;
    StatisticsOn = StatisticsOn == 0 ? 1 : 0;
    EnableStatisticsReadouts(m_controls, StatisticsOn);
    LimitsOn = 0;
    LimitEditsArmed = 0;
    ResetMeasurementControls(m_controls);
    m_controls.Enable(IDC_STATISTICS, false);
    const int modelClass = ModelClass;
    const bool smallOrClass3 = modelClass == model_class::Class3 || modelClass == model_class::Small;
    if (LinkKind == link_kind::Visa && smallOrClass3) DualOn = 0;
    SendCalc("CALC:STAT OFF", kStatisticsSwitchOff);
    SetCaptions(m_controls, kStatisticsCaptions);
    EnableStatisticsReadouts(m_controls, StatisticsOn);
    if (StatisticsOn == 1) {
        SendCalc("CALC:STAT OFF", kStatisticsCommand);
        if (ConnectState == 1) SendCalc("CALCulate:FUNCTION AVERage", kStatisticsCommand);
        if (smallOrClass3) {
            // These meters count no samples and show no relative value here.
            m_controls.Show(IDC_SAMPLES, false);
            m_controls.Show(IDC_REL_VALUE, false);
            m_controls.Enable(IDC_LIMITS, false);
        }
        if (ConnectState == 1) {
            if (!smallOrClass3) StartPollThread(SamplesPoller, m_handle);
            for (PollThreadProc poller : {MinPoller, MaxPoller, AverPoller}) StartPollThread(poller, m_handle);
        }
    }
    m_timers.SetTimer(kStatisticsTimer, platform::ScaledMs(kButtonHoldMs));
}

void CVoltaryxv1Dlg::OnLimits() {
    using namespace control;
    if (ModelClass == model_class::Small) {
        m_controls.Enable(IDC_LIMITS, false);
        return;
    }
    StatisticsOn = 0;
    EnableStatisticsReadouts(m_controls, 0);
    if (LimitsOn == 0) {
        LimitsOn = 1;
    } else {
        LimitEditsArmed = 0;
        LimitsOn = 0;
    }
    ResetMeasurementControls(m_controls);
    m_controls.Enable(IDC_LIMITS, false);
    for (int i = 0; i < kLimitsSwitchOffRounds; ++i) {
        platform::Pause(kLimitsSwitchOffPauseMs);
        SendRepeated("CALC:STAT OFF", 2);
    }
    if (LimitsOn == 1) {
        SetCaptions(m_controls, kLimitsCaptions);
        m_controls.Enable(IDC_RANGE_LABEL, true);
        m_controls.Enable(IDC_SPEED_LABEL, true);
        m_controls.Show(IDC_RANGE, false);
        m_controls.Show(IDC_SPEED, false);
        m_controls.Show(IDC_HIGH_LIMIT, true);
        m_controls.Show(IDC_LOW_LIMIT, true);
        if (const char* initial = InitialLimitText(CurrentFunction)) {
            m_controls.SetText(IDC_LOW_LIMIT, initial);
            m_controls.SetText(IDC_HIGH_LIMIT, initial);
        }
    }
    if (ConnectState == 1) {
        if (LimitsOn == 1) StartPollThread(LimitPoller, m_handle);
        else SendRepeated("CALC:STAT OFF", 8);
    }
    m_timers.SetTimer(kLimitsTimer, platform::ScaledMs(kButtonHoldMs));
}

void CVoltaryxv1Dlg::OnMath() {
    using namespace control;
    ResetMeasurementControls(m_controls);
    if (ModelClass == model_class::Class3) m_controls.Enable(IDC_LIMITS, false);
    EndStatisticsAndLimits(m_controls);
    MathOn = 1;
    SendCalc("CALC:STAT OFF", kMathCommand);
    DualOn = 0;
    m_controls.SetText(IDC_RANGE_LABEL, "dB/dBm");
    m_controls.Enable(IDC_RANGE_LABEL, true);
    m_controls.Enable(IDC_RANGE, true);
    m_controls.AddString(IDC_RANGE, "dBm");
    m_controls.AddString(IDC_RANGE, "dB");
    m_controls.SetCurSel(IDC_RANGE, 0);
    SendCalc("CALCulate:FUNCtion DBM", kMathCommand);
}
