#include "reset_measurement_controls.h"

#include "common/codes.h"
#include "common/control_ids.h"
#include "common/shared_state.h"

namespace {

struct ParameterSlot {
    int combo;
    int caption;
    const char* defaultCaption;
};

const ParameterSlot kSlots[] = {
    {IDC_RANGE, IDC_RANGE_LABEL, "Range"},    {IDC_SPEED, IDC_SPEED_LABEL, "Speed"},
    {IDC_FILTER, IDC_FILTER_LABEL, "Filter"}, {IDC_INPUTZ, IDC_INPUTZ_LABEL, "Input Z"},
    {IDC_REL, IDC_REL_LABEL, "Rel"},
};

}  // namespace

void ResetMeasurementControls(platform::ControlRegistry& controls) {
    for (const ParameterSlot& slot : kSlots) controls.Enable(slot.combo, false);
    for (const ParameterSlot& slot : kSlots) {
        controls.SetText(slot.caption, slot.defaultCaption);
        controls.Enable(slot.caption, false);
    }
    for (int id : {IDC_DUAL, IDC_DUAL_LIST, IDC_DUAL_LABEL}) controls.Enable(id, false);
    for (const ParameterSlot& slot : kSlots) controls.ResetContent(slot.combo);
    controls.Show(IDC_RANGE, true);
    controls.Show(IDC_SPEED, true);
    controls.Show(IDC_HIGH_LIMIT, false);
    controls.Show(IDC_LOW_LIMIT, false);
    MathOn = 0;
    if (CurrentFunction == function_code::Dcv || CurrentFunction == function_code::Acv) controls.Enable(IDC_MATH, true);
    const int modelClass = ModelClass;
    if (modelClass == model_class::Class1 || modelClass == model_class::Class2) controls.Enable(IDC_LIMITS, true);
    if (modelClass == model_class::Class3 || modelClass == model_class::Small) controls.Enable(IDC_LIMITS, false);
    controls.Enable(IDC_STATISTICS, true);
    controls.SetText(IDC_REL_VALUE, " ");
}
