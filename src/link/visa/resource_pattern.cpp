/*
 * Rewrites a VISA resource expression as an ECMAScript regular expression, character by character,
 * and matches the whole name against it, ignoring case.
 */
#include "resource_pattern.h"

#include <regex>

namespace visa {

bool MatchesResourcePattern(const std::string& expr, const std::string& name, bool* valid) {
    std::string re;
    re.reserve(expr.size() * 2);
    bool inSet = false;
    for (char c : expr) {
        if (inSet) {
            if (c == ']') inSet = false;
            // ECMAScript treats a backslash as an escape inside a set too, so it is doubled to
            // stay literal.
            if (c == '\\') re += '\\';
            re += c;
            continue;
        }
        switch (c) {
        case '?': re += '.'; break;
        case '*':
        case '+': re += c; break;
        case '[':
            inSet = true;
            re += c;
            break;
        default:
            // Escaped to stay literal: "a.b?" becomes "a\.b.".
            if (std::string_view(".^$|(){}\\]").find(c) != std::string_view::npos) re += '\\';
            re += c;
        }
    }
    try {
        const std::regex pattern(re, std::regex::ECMAScript | std::regex::icase);
        if (valid) *valid = true;
        return std::regex_match(name, pattern);
    } catch (const std::regex_error&) {
        if (valid) *valid = false;
        return false;
    }
}

}  // namespace visa
