#include "shared_state.h"

void ResetSharedState() {
    LinkKind = 0;
    ConnectState = 0;
    ModelClass = 2;
    UseSerial = 0;
    CurrentFunction = 0;
    SecondaryFunction = 0;
    StatisticsOn = 0;
    LimitsOn = 0;
    LimitEditsArmed = 0;
    ContThresholdMode = 0;
    DualOn = 0;
    MathOn = 0;
    TriggerOn = 1;
    ExportMenuDisabled = 1;
}
