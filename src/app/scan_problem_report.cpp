/*
 * Joins the untold problems of one kind, one per line, and opens a box only when the joined text
 * is not empty.
 */
#include "scan_problem_report.h"

#include <QString>

#include "link/scan_problems.h"
#include "platform/message_box.h"

void ReportScanProblems(QWidget* parent, int kind) {
    QString text;
    for (const ScanProblem& problem : TakeUntoldScanProblems(kind)) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += QString::fromLocal8Bit(ScanProblemText(problem).c_str());
    }
    if (!text.isEmpty()) platform::MessageBox(parent, text);
}
