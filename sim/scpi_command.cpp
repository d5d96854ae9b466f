/*
 * Turns SCPI text into commands and compares their keywords with patterns. SplitScpiUnits cuts a
 * line at semicolons; ParseScpi takes one such piece, peels the query and common marks off its
 * header, reads the keywords between colons and splits the rest into arguments. Is and ArgIs then
 * test the result, both through KeywordMatches. Malformed text yields nullopt rather than an
 * exception.
 */
#include "sim/scpi_command.h"

#include <cctype>

namespace sim {
namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool IsAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Splits "MEAS2" into "MEAS" and 2. False when the keyword is not letters then digits.
bool SplitKeyword(std::string_view token, std::string* word, int* suffix) {
    std::size_t n = 0;
    while (n < token.size() && (IsAlpha(token[n]) || token[n] == '_')) ++n;
    // At most three digits may follow the letters, which keeps the stoi below within int:
    // "MEAS999" passes, "MEAS1000" is refused.
    if (n == 0 || token.size() - n > 3) return false;
    for (std::size_t i = n; i < token.size(); ++i)
        if (!IsDigit(token[i])) return false;
    *word = Upper(token.substr(0, n));
    *suffix = n < token.size() ? std::stoi(std::string(token.substr(n))) : 1;
    return true;
}

// Arguments separated by commas outside double quotes.
bool SplitArgs(std::string_view text, std::vector<std::string>* args) {
    text = Trim(text);
    // No text means no arguments, whereas "1," gives two, the second empty, since the last piece
    // is pushed even when nothing follows the comma.
    if (text.empty()) return true;
    std::string cur;
    bool quoted = false;
    bool wasQuoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            wasQuoted = true;
        } else if (c == ',' && !quoted) {
            args->push_back(wasQuoted ? cur : std::string(Trim(cur)));
            cur.clear();
            wasQuoted = false;
        } else {
            cur += c;
        }
    }
    if (quoted) return false;
    args->push_back(wasQuoted ? cur : std::string(Trim(cur)));
    return true;
}

}  // namespace

// The short form is the pattern up to its first lower-case letter: "CONFigure" gives shortLen 4
// and so "CONF". A pattern without lower-case letters, such as "ON", has one form only.
bool KeywordMatches(std::string_view token, std::string_view pattern) {
    std::size_t shortLen = 0;
    while (shortLen < pattern.size() && !std::islower(static_cast<unsigned char>(pattern[shortLen]))) ++shortLen;
    const std::string longForm = Upper(pattern);
    const std::string t = Upper(token);
    // Only the two forms: "CONF" and "CONFIGURE" are the keyword, "CONFIG" is not.
    return t == longForm || t == longForm.substr(0, shortLen);
}

bool ScpiCommand::Is(std::span<const std::string_view> pattern) const {
    if (pattern.size() != keywords.size()) return false;
    std::size_t i = 0;
    for (std::string_view p : pattern)
        if (!KeywordMatches(keywords[i++], p)) return false;
    return true;
}

// A missing argument simply fails to match, so callers need not check the count first.
bool ScpiCommand::ArgIs(std::size_t i, std::string_view pattern) const {
    return i < args.size() && KeywordMatches(args[i], pattern);
}

std::vector<std::string> SplitScpiUnits(std::string_view line) {
    std::vector<std::string> units;
    std::string cur;
    bool quoted = false;
    auto flush = [&] {
        if (!Trim(cur).empty()) units.push_back(cur);
        cur.clear();
    };
    for (char c : line) {
        // The quote marks stay in the piece, because SplitArgs needs them to tell a quoted comma
        // from a separator.
        if (c == '"') quoted = !quoted;
        if (c == ';' && !quoted) flush();
        else cur += c;
    }
    flush();
    return units;
}

std::optional<ScpiCommand> ParseScpi(std::string_view text) {
    text = Trim(text);
    ScpiCommand cmd;
    std::size_t headerEnd = 0;
    while (headerEnd < text.size() && !std::isspace(static_cast<unsigned char>(text[headerEnd]))) ++headerEnd;
    std::string_view header = text.substr(0, headerEnd);
    if (!header.empty() && header.back() == '?') {
        cmd.query = true;
        header.remove_suffix(1);
    }
    if (!header.empty() && header.front() == '*') {
        cmd.common = true;
        header.remove_prefix(1);
    } else if (!header.empty() && header.front() == ':') {
        header.remove_prefix(1);
    }
    // Once the marks are peeled off, a lone "*" or ":?" has nothing left to parse.
    if (header.empty()) return std::nullopt;
    while (true) {
        const std::size_t colon = header.find(':');
        std::string word;
        int suffix = 1;
        // At the last keyword colon is npos, so substr takes the whole rest. An empty keyword, as
        // in "CONF::VOLT" or "CONF:", fails here.
        if (!SplitKeyword(header.substr(0, colon), &word, &suffix)) return std::nullopt;
        cmd.keywords.push_back(word);
        cmd.suffixes.push_back(suffix);
        if (colon == std::string_view::npos) break;
        if (cmd.common) return std::nullopt;
        header.remove_prefix(colon + 1);
    }
    if (!SplitArgs(text.substr(headerEnd), &cmd.args)) return std::nullopt;
    return cmd;
}

}  // namespace sim
