#include "device_data_parser.h"

#include <charconv>

namespace {

constexpr std::string_view kStart = "start";
constexpr std::string_view kEnd = "end\r\n";
constexpr std::string_view kEndWord = "end";

// Takes the text before the next comma and the comma; with no comma left, "" and nothing
// taken.
std::string_view TakeField(std::string_view& rest) {
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return {};
    const std::string_view field = rest.substr(0, comma);
    rest.remove_prefix(comma + 1);
    return field;
}

// The leading decimal integer of text (an optional sign, then digits), 0 if none; a
// count past the bound stops at it.
int LeadingCount(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > kMaxDeviceRecords) n = kMaxDeviceRecords;  // stays bounded, however many digits
    }
    return negative ? 0 : static_cast<int>(n);
}

}  // namespace

DeviceData ParseDeviceData(std::string_view reply) {
    DeviceData out;
    const std::size_t colon = reply.find(':');
    if (colon == std::string_view::npos || reply.substr(0, colon) != kStart || reply.size() < colon ||
        reply.substr(reply.size() - colon) != kEnd)
        return out;
    out.valid = true;

    std::string_view rest = reply.substr(colon + 1);
    const std::size_t comma = rest.find(',');
    out.count = LeadingCount(rest.substr(0, comma));
    if (comma != std::string_view::npos) rest.remove_prefix(comma + 1);
    rest = rest.substr(0, rest.find(kEndWord));

    out.lines.reserve(rest.size() + static_cast<std::size_t>(out.count) * 8);
    char number[16];
    for (int i = 1; i <= out.count; ++i) {
        const std::string_view function = TakeField(rest);
        std::string_view value = TakeField(rest);
        const std::string_view unit = TakeField(rest);
        if (unit == "overload" || unit == "open") value = {};
        out.lines.append(number, std::to_chars(number, number + sizeof number, i).ptr);
        out.lines += '\t';
        out.lines += function;
        out.lines += '\t';
        out.lines += value;
        out.lines += unit;
        out.lines += '\n';
    }
    return out;
}
