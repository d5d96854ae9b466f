#pragma once
// Diagnostic lines of the subsystems: reconnects, scan refusals, pollers starting and
// ending, recording state changes. The subsystems stay free of any logging framework:
// they hand each line to a hook the program sets at start (the window: Qt's logging
// categories; without a hook the lines go nowhere). Any thread may tell a line.
#include <string>

enum class DiagnosticArea { Link, Poll, Record, Connect };

using DiagnosticHook = void (*)(DiagnosticArea area, const std::string& line);
// nullptr: no diagnostics (the state at program start).
void SetDiagnosticHook(DiagnosticHook hook);
// Hands line to the hook, if one is set.
void Diagnose(DiagnosticArea area, const std::string& line);
