#pragma once
// SCPI command text as a meter reads it: a header of colon-separated keywords (each with an
// optional numeric suffix), "?" for a query, then comma-separated arguments.
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ScpiCommand {
    bool common = false;  // "*IDN?" and the like; keywords[0] holds "IDN"
    bool query = false;
    std::vector<std::string> keywords;  // upper case, suffix removed
    std::vector<int> suffixes;          // numeric suffix of each keyword; 1 when absent
    std::vector<std::string> args;      // trimmed; quotes removed from quoted strings

    // True when the keywords match the pattern keywords, each written in the SCPI way
    // ("CONFigure": upper-case letters are the short form).
    bool Is(std::span<const std::string_view> pattern) const;
    bool Is(std::initializer_list<std::string_view> pattern) const {
        return Is(std::span<const std::string_view>(pattern.begin(), pattern.size()));
    }
    // Argument i matched as a keyword pattern ("ON", "AVERage").
    bool ArgIs(std::size_t i, std::string_view pattern) const;
    std::string Arg(std::size_t i) const { return i < args.size() ? args[i] : std::string(); }
};

// The commands of one line separated by ";" outside double quotes; empty ones dropped.
std::vector<std::string> SplitScpiUnits(std::string_view line);

// Parses one command (its framing already removed). nullopt when the text is not a
// well-formed command.
std::optional<ScpiCommand> ParseScpi(std::string_view text);

// token (any case) matches pattern when it is its short form or its long form.
bool KeywordMatches(std::string_view token, std::string_view pattern);

}  // namespace sim
