/*
 * Formats the texts for file errors and wraps two steps that involve the user, the save dialog and
 * the end of a recording. FinishRecording shows a box only when the file was moved under another
 * name; a failed rename it hands back, and the caller can build RenameFailedText from that error
 * and the name tried.
 */
#include "record_messages.h"

#include <cerrno>
#include <cstring>

#include <QFile>

#include "common/shared_state.h"
#include "file/record_names.h"
#include "platform/message_box.h"
#include "record_writer.h"

QString ManualRenameFailedText(int error) {
    return QStringLiteral("Rename temp file failed (error=%1). Close any program using the file and try again.")
        .arg(static_cast<unsigned long>(error));
}

QString RenameFailedText(int error, const std::string& from, const std::string& to) {
    // The paths go in last and in one arg call, so a percent sign and digit inside the first path
    // is not taken as the place of the second.
    return QStringLiteral(
               "Rename temp file failed (error=%1). Please close any program that is using the file "
               "and try again.\n\nFrom: %2\nTo: %3")
        .arg(static_cast<unsigned long>(error))
        .arg(QFile::decodeName(from.c_str()), QFile::decodeName(to.c_str()));
}

QString RenamedAsideText(const std::string& taken, const std::string& finalName) {
    return QStringLiteral("%1 already exists; the record file was saved as %2.")
        .arg(QFile::decodeName(taken.c_str()), QFile::decodeName(finalName.c_str()));
}

QString FileErrorText(const std::string& path, int error) {
    // Paths are file-system bytes, shown as the file system names them.
    const QString name = QFile::decodeName(path.c_str());
    switch (error) {
    case ENOENT: return QStringLiteral("%1 was not found.").arg(name);
    case EACCES:
    case EPERM:
    case ELOOP:  // a symbolic link under the name, which is never followed
    case EROFS: return QStringLiteral("Access to %1 was denied.").arg(name);
    // The error a non-blocking lock attempt gives when another holder has the file.
    case EWOULDBLOCK: return QStringLiteral("A sharing violation occurred while accessing %1.").arg(name);
    case ENOSPC:
    case EDQUOT: return QStringLiteral("The disk is full while accessing %1.").arg(name);
    default:
        return QStringLiteral("An unexpected error occurred while accessing %1 (%2).")
            .arg(name, QString::fromLocal8Bit(std::strerror(error)));
    }
}

int FinishRecording(QWidget* parent, const std::string& workingPath, const platform::LocalTime& now,
                    std::string* finalName) {
    // finalName is read below and so must not be null.
    const int error = FinishWorkingFile(workingPath, now, finalName);
    // Made from the same path and time, so it is the name FinishWorkingFile started from; a
    // different *finalName after success means that name was taken.
    const std::string named = FinalRecordName(workingPath, now);
    if (error == 0 && *finalName != named) platform::MessageBox(parent, RenamedAsideText(named, *finalName));
    return error;
}

std::optional<std::string> AskSavePathWhenConnected(QWidget* parent, const QString& filter, const QString& suffix) {
    // Gives the same nullopt as a cancelled dialog, so the caller cannot tell the two apart.
    if (ConnectState.load() != 1) return std::nullopt;
    return platform::SaveFileDialog(parent, QStringLiteral("Save As"), QString(), filter, suffix);
}
