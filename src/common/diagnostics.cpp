#include "diagnostics.h"

#include <atomic>

namespace {
// Set on the window's thread before any other thread starts; read by every thread.
std::atomic<DiagnosticHook> g_hook{nullptr};
}  // namespace

void SetDiagnosticHook(DiagnosticHook hook) { g_hook = hook; }

void Diagnose(DiagnosticArea area, const std::string& line) {
    if (const DiagnosticHook hook = g_hook.load()) hook(area, line);
}
