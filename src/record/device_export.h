#pragma once
// Record > Device data export: the meter's stored records, read in one long query while
// the pollers are paused, appended to a tab-separated file.
class QWidget;

namespace record {

// Asks for the file; window owns the boxes and shows its queued readings meanwhile.
void ExportDeviceData(QWidget* window);

}  // namespace record
