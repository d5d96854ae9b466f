#pragma once
// What recording shows the user: its texts (some built from a file error), the save dialog,
// and the end of a recording the user asked for, which says where its file went.
#include <QString>
#include <optional>
#include <string>

#include "platform/local_time.h"

class QWidget;

inline constexpr char kPointsMessage[] = "The number of points should be between 1 and 2147483647!";
inline constexpr char kIntervalMessage[] = "The time interval should be greater than 300ms!";
inline constexpr char kEndOfSavePoint[] = "End of save point!";
inline constexpr char kDeviceBusy[] = "Device is busy, please try again later.";
inline constexpr char kExportCompleted[] = "Device data export completed!";
inline constexpr char kExportError[] = "Device data export error!";

// Closing the settings dialog in manual mode could not rename the working file.
QString ManualRenameFailedText(int error);
// Record > Stop or the end of a configured run could not rename the working file.
QString RenameFailedText(int error, const std::string& from, const std::string& to);
// The name of the clock hour was taken (an earlier recording to the same name), so the
// file was given a numbered one: where it is now.
QString RenamedAsideText(const std::string& taken, const std::string& finalName);
// A record or export file could not be opened or written.
QString FileErrorText(const std::string& path, int error);

// Finishes the working file (FinishWorkingFile) when the user ends a recording, and says
// where it went when its hour's name was taken. The error of the rename, 0 when moved;
// finalName gets the name tried, for the caller's failure message.
int FinishRecording(QWidget* parent, const std::string& workingPath, const platform::LocalTime& now,
                    std::string* finalName);

// The save dialog of Record > Save and of the export ("Save As", the filter and the
// extension a name typed without one gets); nullopt when not connected or cancelled.
std::optional<std::string> AskSavePathWhenConnected(QWidget* parent, const QString& filter, const QString& suffix);
