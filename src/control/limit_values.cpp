#include "limit_values.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "acquire/local_text.h"
#include "acquire/unit_tables.h"
#include "common/codes.h"
#include "common/function_rows.h"

namespace control {
namespace {

constexpr std::size_t kCommandBufferSize = 512;

std::size_t SkipDigits(const std::string& text, std::size_t i) {
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// The end of an exponent starting at i ("e", optional sign, digits); i when there is none.
std::size_t SkipExponent(const std::string& text, std::size_t i, bool* negative) {
    if (i >= text.size() || (text[i] != 'e' && text[i] != 'E')) return i;
    std::size_t e = i + 1;
    const bool minus = e < text.size() && text[e] == '-';
    if (e < text.size() && (text[e] == '-' || text[e] == '+')) ++e;
    const std::size_t end = SkipDigits(text, e);
    if (end == e) return i;
    *negative = minus;
    return end;
}

struct UnitRow {
    std::string_view sign;  // searched for in the text
    std::string_view suffix;
};
// Code order: the first sign found decides.
const UnitRow kUnits[] = {{acquire::kOhm, acquire::kOhm}, {"v", "v"}, {"A", "A"}, {"Hz", "Hz"}, {"s", "s"}};

}  // namespace

float LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t start = i;
    std::size_t end = SkipDigits(text, i);
    bool digits = end > start;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fraction = SkipDigits(text, end + 1);
        digits = digits || fraction > end + 1;
        end = fraction;
    }
    if (!digits) return 0.0f;
    bool negativeExponent = false;
    end = SkipExponent(text, end, &negativeExponent);
    // The exponent's own '+' is not understood by from_chars.
    std::string number = text.substr(start, end - start);
    if (const std::size_t plus = number.find('+'); plus != std::string::npos) number.erase(plus, 1);
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) value = negativeExponent ? 0.0 : DBL_MAX;
    if (value > FLT_MAX) value = FLT_MAX;
    return static_cast<float>(negative ? -value : value);
}

int LimitUnitCode(const std::string& text) {
    for (std::size_t i = 0; i < std::size(kUnits); ++i)
        if (acquire::LocalContains(text, kUnits[i].sign)) return static_cast<int>(i) + 1;
    return 0;
}

std::string LimitUnitSuffix(int unitCode) {
    if (unitCode < 1 || unitCode > static_cast<int>(std::size(kUnits))) return {};
    return std::string(kUnits[unitCode - 1].suffix);
}

std::string FormatLimit(float value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
    return std::string(buf, result.ptr);
}

bool UpperBound(int function, LimitBound* bound) {
    const function_rows::FunctionRow* row = function_rows::RowOf(function);
    if (row == nullptr || row->upperLimit.text == nullptr) return false;
    *bound = row->upperLimit;
    return true;
}

std::string CutCommand(const std::string& command) {
    const std::size_t most = kCommandBufferSize - 1;
    if (command.size() <= most) return command;
    std::size_t keep = 0;
    while (keep < most) {
        const auto b = static_cast<unsigned char>(command[keep]);
        const std::size_t width = b >= 0x81 && b <= 0xFE ? 2 : 1;
        if (keep + width > most) break;
        keep += width;
    }
    return command.substr(0, keep);
}

}  // namespace control
