// The window's handlers of the front panel and the Record menu: each hands the command to
// its subsystem with the pieces of this window it works on.
#include <QAction>

#include "common/codes.h"
#include "control/dual_display.h"
#include "control/function_buttons.h"
#include "control/math_limits_stats.h"
#include "control/parameter_controls.h"
#include "main_window.h"
#include "record/device_export.h"
#include "record/record_commands.h"

void CVoltaryxv1Dlg::OnDcv() { control::PressFunction(m_controls, function_code::Dcv); }
void CVoltaryxv1Dlg::OnAcv() { control::PressFunction(m_controls, function_code::Acv); }
void CVoltaryxv1Dlg::OnDci() { control::PressFunction(m_controls, function_code::Dci); }
void CVoltaryxv1Dlg::OnAci() { control::PressFunction(m_controls, function_code::Aci); }
void CVoltaryxv1Dlg::OnFreq() { control::PressFunction(m_controls, function_code::Freq); }
void CVoltaryxv1Dlg::OnPeriod() { control::PressFunction(m_controls, function_code::Period); }
void CVoltaryxv1Dlg::OnRes() { control::PressFunction(m_controls, function_code::Res); }
void CVoltaryxv1Dlg::OnCont() { control::PressFunction(m_controls, function_code::Cont); }
void CVoltaryxv1Dlg::OnDiode() { control::PressFunction(m_controls, function_code::Diode); }
void CVoltaryxv1Dlg::OnCap() { control::PressFunction(m_controls, function_code::Cap); }
void CVoltaryxv1Dlg::OnTemp() { control::PressFunction(m_controls, function_code::Temp); }

void CVoltaryxv1Dlg::OnRangeChange() { control::ChangeRange(m_controls); }
void CVoltaryxv1Dlg::OnSpeedChange() { control::ChangeSpeed(m_controls); }
void CVoltaryxv1Dlg::OnFilterChange() { control::ChangeFilter(m_controls); }
void CVoltaryxv1Dlg::OnInputZChange() { control::ChangeInputZ(m_controls); }
void CVoltaryxv1Dlg::OnRelChange() { control::ChangeRel(m_controls); }
void CVoltaryxv1Dlg::OnRunStop() { control::PressRunStop(m_controls); }

void CVoltaryxv1Dlg::OnDual() { control::PressDual(Context()); }
void CVoltaryxv1Dlg::OnDualDropDown() { control::DropDownDual(m_controls); }
void CVoltaryxv1Dlg::OnDualSelChange() { control::SelectDual(m_controls); }

void CVoltaryxv1Dlg::OnMath() { control::PressMath(m_controls); }
void CVoltaryxv1Dlg::OnLimits() { control::PressLimits(Context()); }
void CVoltaryxv1Dlg::OnStatistics() { control::PressStatistics(Context()); }
void CVoltaryxv1Dlg::OnHighLimitChange() { control::HighLimitChanged(m_controls, this); }
void CVoltaryxv1Dlg::OnLowLimitChange() { control::LowLimitChanged(m_controls, this); }

void CVoltaryxv1Dlg::OnRecordSave() { record::Save(Context(), m_pRecSet); }
void CVoltaryxv1Dlg::OnRecordStop() { record::Stop(this); }
void CVoltaryxv1Dlg::OnRecordStartTimer() { record::StartThreadWhenRequested(Context(), m_pRecSet); }
int CVoltaryxv1Dlg::OnRecordData(platform::ReplyRecordPtr posted) {
    return record::TakeReading(this, m_pRecSet, std::move(posted));
}
void CVoltaryxv1Dlg::OnDeviceDataExport() { record::ExportDeviceData(this); }
void CVoltaryxv1Dlg::OnUpdateRecordSave(QAction* item) { item->setEnabled(record::SaveEnabled()); }
void CVoltaryxv1Dlg::OnUpdateRecordStop(QAction* item) { item->setEnabled(record::StopEnabled()); }
void CVoltaryxv1Dlg::OnUpdateDeviceDataExport(QAction* item) { item->setEnabled(record::ExportEnabled()); }
