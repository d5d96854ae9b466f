#include "dual_display.h"

#include <atomic>

#include "acquire/display_state.h"
#include "acquire/function_tables.h"
#include "acquire/pollers.h"
#include "app/main_window.h"
#include "common/codes.h"
#include "common/control_ids.h"
#include "common/function_rows.h"
#include "common/shared_state.h"
#include "function_buttons.h"
#include "send_command.h"

namespace control {
namespace {

constexpr int kDualRepeats = 6;

std::atomic<int> g_runningDualPollers{0};

int CountedDualPoller(PollThreadParam* param) {
    const int result = DualPoller(param);
    --g_runningDualPollers;
    return result;
}

// The name the secondary-function command carries, by secondary function code.
const char* SecondaryName(int function) {
    const function_rows::FunctionRow* row = function_rows::RowOf(function);
    return row != nullptr && row->secondaryName != nullptr ? row->secondaryName : "";
}

// The Dual button's default on classes 3 and 4, where frequency is the only choice.
constexpr const char* kShortFrequencyName = "FREQ";

std::string SecondaryCommand(const char* name) { return std::string("FUNCtion2 \"") + name + "\""; }

bool SmallOrClass3(int modelClass) { return modelClass == model_class::Class3 || modelClass == model_class::Small; }

bool AcMain(int function) { return function == function_code::Acv || function == function_code::Aci; }

// Fills the Dual list with the secondary functions the main function offers, from position
// 0 on, ahead of any entries already there.
void InsertChoices(platform::ControlRegistry& controls, std::span<const int> choices) {
    for (std::size_t i = 0; i < choices.size(); ++i)
        controls.InsertString(IDC_DUAL_LIST, static_cast<int>(i),
                              std::string(acquire::FunctionDisplayName(choices[i])));
}

// The secondary function the meter was just sent, choices[i] of the main function's list:
// the label drawn and the recording's column follow it, never a list entry that sent nothing.
void NoteSentSecondary(std::span<const int> choices, std::size_t i) {
    SecondaryIndex = static_cast<int>(i);
    DualFunctionName = acquire::FunctionDisplayName(choices[i]);
}

}  // namespace

void StartDualPoller(platform::WindowHandle window) {
    if (g_runningDualPollers.load() > 0) return;
    ++g_runningDualPollers;
    StartPollThread(CountedDualPoller, window);
}

int RunningDualPollers() { return g_runningDualPollers.load(); }

}  // namespace control

void CVoltaryxv1Dlg::OnDual() {
    using namespace control;
    EndStatisticsAndLimits(m_controls);
    SendRepeated("CALC:STAT OFF", kDualRepeats);
    const int function = CurrentFunction, modelClass = ModelClass;
    const std::span<const int> choices = acquire::SecondaryChoices(function, modelClass);
    if (!choices.empty()) {
        InsertChoices(m_controls, choices);
        const char* name = SmallOrClass3(modelClass) ? kShortFrequencyName : SecondaryName(choices[0]);
        SendRepeated(SecondaryCommand(name), kDualRepeats);
        NoteSentSecondary(choices, 0);
    }
    const bool offered = function >= function_code::Dcv && function <= function_code::Freq;
    if (offered && (modelClass != model_class::Small || AcMain(function))) {
        DualOn = 1;
        m_controls.Enable(IDC_DUAL_LIST, true);
        m_controls.Enable(IDC_DUAL_LABEL, true);
        StartDualPoller(m_handle);
        m_controls.SetCurSel(IDC_DUAL_LIST, 0);
    }
}

void CVoltaryxv1Dlg::OnDualDropDown() {
    const int function = CurrentFunction, modelClass = ModelClass;
    const std::span<const int> choices = acquire::SecondaryChoices(function, modelClass);
    m_controls.ResetContent(IDC_DUAL_LIST);
    control::InsertChoices(m_controls, choices);
    // Classes 1 and 2 show one blank entry where nothing is offered.
    if (choices.empty() && !control::SmallOrClass3(modelClass)) m_controls.AddString(IDC_DUAL_LIST, "");
    m_controls.SetCurSel(IDC_DUAL_LIST, 0);
}

void CVoltaryxv1Dlg::OnDualSelChange() {
    // By caption: after repeated Dual presses the list holds the choices more than once, and
    // entries left from another main function, which offer nothing to send.
    const std::string caption = m_controls.GetItemText(IDC_DUAL_LIST, m_controls.GetCurSel(IDC_DUAL_LIST));
    const std::span<const int> choices = acquire::SecondaryChoices(CurrentFunction, ModelClass);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (acquire::FunctionDisplayName(choices[i]) != caption) continue;
        SendRepeated(control::SecondaryCommand(control::SecondaryName(choices[i])), control::kDualRepeats);
        control::NoteSentSecondary(choices, i);
        return;
    }
}
