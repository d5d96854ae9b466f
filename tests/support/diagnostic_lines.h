/*
 * Puts a static function in as the diagnostic hook and keeps the lines it is passed, each with its
 * area, until the destructor takes the hook out. That function has no object to write to, so the
 * list is static and shared: one instance should live at a time. A mutex guards the list, so lines
 * may come from other threads while a test reads.
 */
#pragma once
// Collects the diagnostic lines told while it lives, in place of the program's hook.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "common/diagnostics.h"

namespace test_support {

class DiagnosticLines {
public:
    DiagnosticLines() {
        // Emptied before the hook goes in, so lines from an earlier instance do not count here.
        Clear();
        SetDiagnosticHook(&Add);
    }
    ~DiagnosticLines() { SetDiagnosticHook(nullptr); }
    DiagnosticLines(const DiagnosticLines&) = delete;
    DiagnosticLines& operator=(const DiagnosticLines&) = delete;

    // The lines of area told so far.
    std::vector<std::string> Of(DiagnosticArea area) const {
        std::lock_guard<std::mutex> lock(Mutex());
        std::vector<std::string> out;
        for (const auto& [a, line] : Lines())
            if (a == area) out.push_back(line);
        return out;
    }
    // Whether a line of area contains part.
    bool Has(DiagnosticArea area, const std::string& part) const {
        // Of locks and returns a copy, so the search itself runs without the lock.
        const std::vector<std::string> lines = Of(area);
        return std::any_of(lines.begin(), lines.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }

private:
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::pair<DiagnosticArea, std::string>>& Lines() {
        static std::vector<std::pair<DiagnosticArea, std::string>> lines;
        return lines;
    }
    static void Add(DiagnosticArea area, const std::string& line) {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().emplace_back(area, line);
    }
    static void Clear() {
        std::lock_guard<std::mutex> lock(Mutex());
        Lines().clear();
    }
};

}  // namespace test_support
