/*
 * Passes diagnostic lines to Qt's logging categories and turns area words into filter rules. One
 * parser serves both the check and the switching on; it stops at the first unknown word, so
 * callers should check with UnknownLogArea before enabling.
 */
#include "diagnostics_log.h"

#include <QStringList>

#include "common/diagnostics.h"

// Info messages are off until a rule switches them on.
Q_LOGGING_CATEGORY(lcLink, "multavi.link", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPoll, "multavi.poll", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRecord, "multavi.record", QtWarningMsg)
Q_LOGGING_CATEGORY(lcConnect, "multavi.connect", QtWarningMsg)

namespace {

struct AreaName {
    DiagnosticArea area;
    const char* word;  // as --log takes it
    const QLoggingCategory& (*category)();
};
const AreaName kAreas[] = {{DiagnosticArea::Link, "link", lcLink},
                           {DiagnosticArea::Poll, "poll", lcPoll},
                           {DiagnosticArea::Record, "record", lcRecord},
                           {DiagnosticArea::Connect, "connect", lcConnect}};

const QLoggingCategory& CategoryOf(DiagnosticArea area) {
    for (const AreaName& entry : kAreas)
        if (entry.area == area) return entry.category();
    // An area without a row in the table is logged under link.
    return lcLink();
}

void LogLine(DiagnosticArea area, const std::string& line) {
    // Info level, so the line is dropped until a rule enables it; noquote keeps Qt from adding
    // quotation marks.
    qCInfo(CategoryOf(area)).noquote() << QString::fromLatin1(line);
}

// The rules that switch the areas named on; returns the first word that names none.
QString RulesFor(const QString& areas, QStringList* rules) {
    for (const QString& word : areas.split(QLatin1Char(','))) {
        const QString name = word.trimmed();
        bool known = false;
        for (const AreaName& area : kAreas) {
            // The word "all" matches every row and so yields four rules.
            if (name != QLatin1String(area.word) && name != QLatin1String("all")) continue;
            // A null list means the words are only checked.
            if (rules != nullptr)
                *rules << QString::fromLatin1(area.category().categoryName()) + QStringLiteral(".info=true");
            known = true;
        }
        // An empty word, as in "link,", is returned as two quotation marks because an empty result
        // means success.
        if (!known) return name.isEmpty() ? QStringLiteral("\"\"") : name;
    }
    return {};
}

}  // namespace

void InstallDiagnosticsLog() { SetDiagnosticHook(LogLine); }

QString UnknownLogArea(const QString& areas) { return RulesFor(areas, nullptr); }

void EnableDiagnosticsLog(const QString& areas) {
    QStringList rules;
    RulesFor(areas, &rules);
    // Replaces rules set by an earlier call.
    QLoggingCategory::setFilterRules(rules.join(QLatin1Char('\n')));
}
