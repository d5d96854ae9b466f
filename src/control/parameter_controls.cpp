// The parameter row's selections and Run/Stop.
#include "app/main_window.h"
#include "common/codes.h"
#include "common/control_ids.h"
#include "common/shared_state.h"
#include "function_buttons.h"
#include "math_limits_stats.h"
#include "parameter_tables.h"
#include "send_command.h"

namespace {

// Every parameter command goes out this many times in a row.
constexpr int kParameterRepeats = 6;

void SendParameter(const std::string& command) {
    if (!command.empty()) SendRepeated(command, kParameterRepeats);
}

}  // namespace

void CVoltaryxv1Dlg::OnRangeChange() {
    control::EndStatisticsAndLimits(m_controls);
    const int modelClass = ModelClass, linkKind = LinkKind;
    // A class 3 meter over VISA answers each switch-off with "OK"; the range handler leaves it out there.
    if (!(linkKind == link_kind::Visa && modelClass == model_class::Class3)) SendRepeated("CALC:STAT OFF", 4);
    DualOn = 0;
    const int position = m_controls.GetCurSel(IDC_RANGE);
    if (MathOn == 1) {
        control::ChooseDecibels(position);
        return;
    }
    const control::RangeChoice choice = control::RangeChoiceOf(CurrentFunction, position, modelClass, linkKind);
    if (choice.inputZ != control::InputZEffect::None) {
        const bool enable = choice.inputZ == control::InputZEffect::Enable && modelClass != model_class::Small;
        m_controls.Enable(IDC_INPUTZ, enable);
        m_controls.Enable(IDC_INPUTZ_LABEL, enable);
    }
    SendParameter(choice.command);
}

void CVoltaryxv1Dlg::OnSpeedChange() {
    SendParameter(control::SpeedCommand(CurrentFunction, m_controls.GetCurSel(IDC_SPEED)));
}

void CVoltaryxv1Dlg::OnFilterChange() {
    SendParameter(control::FilterCommand(CurrentFunction, m_controls.GetCurSel(IDC_FILTER), ModelClass));
}

void CVoltaryxv1Dlg::OnInputZChange() {
    SendParameter(control::InputZCommand(CurrentFunction, m_controls.GetCurSel(IDC_INPUTZ), ModelClass));
}

void CVoltaryxv1Dlg::OnRelChange() {
    const int position = m_controls.GetCurSel(IDC_REL);
    const std::string command = control::RelCommand(CurrentFunction, position, ModelClass, LinkKind);
    if (position == 1 && !command.empty() && ModelClass == model_class::Class3) DualOn = 0;
    SendParameter(command);
}

void CVoltaryxv1Dlg::OnRunStop() {
    control::EndStatisticsAndLimits(m_controls);
    SendRepeated("CALC:STAT OFF", kParameterRepeats);
    TriggerOn = TriggerOn == 0 ? 1 : 0;
    SendParameter(TriggerOn == 0 ? "SHOW OFF" : "SHOW ON");
}
