#pragma once
// Tells the user, in one message box, which device nodes the last scan could not open and
// why. Each node and reason is told once per run: a rescan that meets the same problem
// (choosing "Via COM" again, a second Connect) does not repeat it.
class QWidget;

// kind: scan_kind::Usb or scan_kind::Serial, as the scan.
void ReportScanProblems(QWidget* parent, int kind);
