#pragma once
// The program's logging categories, one per area of common/diagnostics.h, all off by
// default: multavi.link (reconnects, scan refusals), multavi.poll (pollers starting and
// ending), multavi.record (recording state changes), multavi.connect (the meter found).
// Switched on by QT_LOGGING_RULES ("multavi.*.info=true") or by --log.
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcPoll)
Q_DECLARE_LOGGING_CATEGORY(lcRecord)
Q_DECLARE_LOGGING_CATEGORY(lcConnect)

// Sets the diagnostic hook: each line becomes an info message of its area's category.
void InstallDiagnosticsLog();

// --log AREAS: a comma-separated list of link, poll, record, connect, or "all".
// The first word of areas that names no area, or "" when all do.
QString UnknownLogArea(const QString& areas);
// Switches the categories of areas on.
void EnableDiagnosticsLog(const QString& areas);
