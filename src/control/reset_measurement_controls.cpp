#include "reset_measurement_controls.h"

#include "common/shared_state.h"

namespace {

struct ParameterSlot {
    int combo;
    int caption;
    const char* defaultCaption;
};

const ParameterSlot kSlots[] = {
    {1029, 1040, "Range"}, {1030, 1031, "Speed"}, {1041, 1032, "Filter"},
    {1042, 1033, "Input Z"}, {1043, 1034, "Rel"},
};

}  // namespace

void ResetMeasurementControls(platform::ControlRegistry& controls) {
    for (const ParameterSlot& slot : kSlots) controls.Enable(slot.combo, false);
    for (const ParameterSlot& slot : kSlots) {
        controls.SetText(slot.caption, slot.defaultCaption);
        controls.Enable(slot.caption, false);
    }
    for (int id : {1022, 1045, 1046}) controls.Enable(id, false);
    for (const ParameterSlot& slot : kSlots) controls.ResetContent(slot.combo);
    controls.Show(1029, true);
    controls.Show(1030, true);
    controls.Show(1044, false);
    controls.Show(1048, false);
    MathOn = 0;
    if (CurrentFunction == 1 || CurrentFunction == 2) controls.Enable(1025, true);
    const int modelClass = ModelClass;
    if (modelClass == 1 || modelClass == 2) controls.Enable(1026, true);
    if (modelClass == 3 || modelClass == 4) controls.Enable(1026, false);
    controls.Enable(1027, true);
    controls.SetText(1021, " ");
}
