#include "parameter_controls.h"

#include "common/codes.h"
#include "common/control_ids.h"
#include "common/shared_state.h"
#include "function_buttons.h"
#include "math_limits_stats.h"
#include "parameter_tables.h"
#include "send_command.h"

namespace control {
namespace {

// Every parameter command goes out this many times in a row.
constexpr int kParameterRepeats = 6;

void SendParameter(const std::string& command) {
    if (!command.empty()) SendRepeated(command, kParameterRepeats);
}

}  // namespace

void ChangeRange(platform::ControlRegistry& controls) {
    EndStatisticsAndLimits(controls);
    const int modelClass = ModelClass, linkKind = LinkKind;
    // A class 3 meter over VISA answers each switch-off with "OK"; the range handler leaves it out there.
    if (!(linkKind == link_kind::Visa && modelClass == model_class::Class3)) SendRepeated("CALC:STAT OFF", 4);
    DualOn = 0;
    const int position = controls.GetCurSel(IDC_RANGE);
    if (MathOn == 1) {
        ChooseDecibels(position);
        return;
    }
    const RangeChoice choice = RangeChoiceOf(CurrentFunction, position, modelClass, linkKind);
    if (choice.inputZ != InputZEffect::None) {
        const bool enable = choice.inputZ == InputZEffect::Enable && modelClass != model_class::Small;
        controls.Enable(IDC_INPUTZ, enable);
        controls.Enable(IDC_INPUTZ_LABEL, enable);
    }
    SendParameter(choice.command);
}

void ChangeSpeed(platform::ControlRegistry& controls) {
    SendParameter(SpeedCommand(CurrentFunction, controls.GetCurSel(IDC_SPEED)));
}

void ChangeFilter(platform::ControlRegistry& controls) {
    SendParameter(FilterCommand(CurrentFunction, controls.GetCurSel(IDC_FILTER), ModelClass));
}

void ChangeInputZ(platform::ControlRegistry& controls) {
    SendParameter(InputZCommand(CurrentFunction, controls.GetCurSel(IDC_INPUTZ), ModelClass));
}

void ChangeRel(platform::ControlRegistry& controls) {
    const int position = controls.GetCurSel(IDC_REL);
    const std::string command = RelCommand(CurrentFunction, position, ModelClass, LinkKind);
    if (position == 1 && !command.empty() && ModelClass == model_class::Class3) DualOn = 0;
    SendParameter(command);
}

void PressRunStop(platform::ControlRegistry& controls) {
    EndStatisticsAndLimits(controls);
    SendRepeated("CALC:STAT OFF", kParameterRepeats);
    TriggerOn = TriggerOn == 0 ? 1 : 0;
    SendParameter(TriggerOn == 0 ? "SHOW OFF" : "SHOW ON");
}

}  // namespace control
