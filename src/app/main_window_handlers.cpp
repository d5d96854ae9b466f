// Handlers of the main window whose work belongs to the measurement-control code; they are
// wired to their controls and do nothing yet. (The Record handlers live in src/record/.)
#include "main_window.h"

void CVoltaryxv1Dlg::OnDcv() {}
void CVoltaryxv1Dlg::OnAcv() {}
void CVoltaryxv1Dlg::OnDci() {}
void CVoltaryxv1Dlg::OnAci() {}
void CVoltaryxv1Dlg::OnFreq() {}
void CVoltaryxv1Dlg::OnPeriod() {}
void CVoltaryxv1Dlg::OnRes() {}
void CVoltaryxv1Dlg::OnCont() {}
void CVoltaryxv1Dlg::OnDiode() {}
void CVoltaryxv1Dlg::OnCap() {}
void CVoltaryxv1Dlg::OnTemp() {}
void CVoltaryxv1Dlg::OnRangeChange() {}
void CVoltaryxv1Dlg::OnSpeedChange() {}
void CVoltaryxv1Dlg::OnFilterChange() {}
void CVoltaryxv1Dlg::OnInputZChange() {}
void CVoltaryxv1Dlg::OnRelChange() {}
void CVoltaryxv1Dlg::OnRunStop() {}
void CVoltaryxv1Dlg::OnDual() {}
void CVoltaryxv1Dlg::OnDualSelChange() {}
void CVoltaryxv1Dlg::OnDualDropDown() {}
void CVoltaryxv1Dlg::OnMath() {}
void CVoltaryxv1Dlg::OnLimits() {}
void CVoltaryxv1Dlg::OnStatistics() {}
void CVoltaryxv1Dlg::OnLowLimitChange() {}
void CVoltaryxv1Dlg::OnHighLimitChange() {}
