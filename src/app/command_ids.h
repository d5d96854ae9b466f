#pragma once
// Menu command IDs of the main window.
constexpr int ID_CONNECT = 32771;             // Control > Connect
constexpr int ID_RECORD_SAVE = 32787;         // Record > Save
constexpr int ID_RECORD_STOP = 32788;         // Record > Stop
constexpr int ID_ABOUT = 32789;               // the bar item "About"
constexpr int ID_DEVICE_DATA_EXPORT = 32790;  // Record > Device data export
constexpr int ID_TREND_CHART = 32791;         // View > Trend chart
constexpr int ID_HELP = 57670;                // the framework's Help command (F1)
