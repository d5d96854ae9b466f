// Handlers of the main window whose work belongs to the recording code; they are wired to
// their menu items and do nothing yet.
#include "main_window.h"

void CVoltaryxv1Dlg::OnRecordSave() {}
void CVoltaryxv1Dlg::OnRecordStop() {}
void CVoltaryxv1Dlg::OnDeviceDataExport() {}
void CVoltaryxv1Dlg::OnUpdateRecordSave(QAction*) {}
void CVoltaryxv1Dlg::OnUpdateRecordStop(QAction*) {}
void CVoltaryxv1Dlg::OnUpdateDeviceDataExport(QAction*) {}
void CVoltaryxv1Dlg::ApplyRecordMenuRule() {}
void CVoltaryxv1Dlg::OnRecordStartTimer() {}
int CVoltaryxv1Dlg::OnRecordData(platform::ReplyRecordPtr) { return 1; }  // the record is released here
