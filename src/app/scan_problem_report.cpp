#include "scan_problem_report.h"

#include <QString>
#include <set>
#include <string>

#include "link/scan_problems.h"
#include "platform/message_box.h"

namespace {

// Window thread only.
std::set<std::string> g_told;

}  // namespace

void ReportScanProblems(QWidget* parent, int kind) {
    QString text;
    for (const ScanProblem& problem : ScanProblems(kind)) {
        const std::string line = ScanProblemText(problem);
        if (!g_told.insert(line).second) continue;
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += QString::fromLocal8Bit(line.c_str());
    }
    if (!text.isEmpty()) platform::MessageBox(parent, text);
}

void ResetReportedScanProblems() { g_told.clear(); }
