/*
 * Puts the link, meter and control words back to their starting values, one atomic store after
 * another, not as one step.
 */
#include "shared_state.h"

void ResetSharedState() {
    LinkKind = link_kind::None;
    ConnectState = 0;
    ModelClass = model_class::Class2;
    UseSerial = 0;
    CurrentFunction = function_code::None;
    SecondaryFunction = function_code::None;
    StatisticsOn = 0;
    LimitsOn = 0;
    LimitEditsArmed = 0;
    ContThresholdMode = 0;
    DualOn = 0;
    MathOn = 0;
    TriggerOn = 1;
    ExportMenuDisabled = 1;
}
