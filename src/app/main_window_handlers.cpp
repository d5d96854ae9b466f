// The window's handlers of the front panel and the Record menu: each hands the command to
// its subsystem with the pieces of this window it works on.
#include <QAction>

#include "control/dual_display.h"
#include "control/function_buttons.h"
#include "control/math_limits_stats.h"
#include "control/parameter_controls.h"
#include "main_window.h"
#include "record/device_export.h"
#include "record/record_commands.h"

// Forwards each panel, menu, timer and posted-record event to a free function of the control or
// record subsystem, keeping no logic here. Simple commands get only the control registry, while
// others get the window or its Context(). The record handlers also share m_pRecSet.
void CVoltaryxv1Dlg::OnFunction(int function) { control::PressFunction(m_controls, function); }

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

// m_pRecSet starts null, and the timer and reading handlers below pass it on without a null test
// of their own.
void CVoltaryxv1Dlg::OnRecordSave() { record::Save(Context(), m_pRecSet); }
void CVoltaryxv1Dlg::OnRecordStop() { record::Stop(this); }
void CVoltaryxv1Dlg::OnRecordStartTimer() { record::StartThreadWhenRequested(Context(), m_pRecSet); }
int CVoltaryxv1Dlg::OnRecordData(platform::ReplyRecordPtr posted) {
    // Ownership of the record moves on here, so it must not be used afterwards. The window's
    // event() ignores the returned int.
    return record::TakeReading(this, m_pRecSet, std::move(posted));
}
void CVoltaryxv1Dlg::OnDeviceDataExport() { record::ExportDeviceData(this); }
// OnInitMenuPopup calls this after ApplyRecordMenuRule, so the state set here is the one the
// opening menu shows.
void CVoltaryxv1Dlg::OnUpdateRecordSave(QAction* item) { item->setEnabled(record::SaveEnabled()); }
void CVoltaryxv1Dlg::OnUpdateRecordStop(QAction* item) { item->setEnabled(record::StopEnabled()); }
void CVoltaryxv1Dlg::OnUpdateDeviceDataExport(QAction* item) { item->setEnabled(record::ExportEnabled()); }
