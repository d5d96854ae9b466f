#include "reading_rules.h"

#include "common/codes.h"
#include "file/record_format.h"

namespace {

// Any of these in a value means the meter sent display text, not a plain number.
const char* const kRejectMarks[] = {"V", "A", "$", "M", "F", "Hz", "s", "#", "&", "dB", "K", "!>"};
constexpr char kOhmSign[] = "\xA6\xB8";  // code page 936
constexpr char kOhmText[] = "ohm";
constexpr int kSpanDivisor = 72;  // ms of interval per hour of span
constexpr int kLongestSpanHours = 8;

std::string Before(const std::string& text, char mark) {
    const std::size_t at = text.find(mark);
    return at == std::string::npos ? text : text.substr(0, at);
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void ApplyDecimalComma(std::string& value) { ReplaceAll(value, ".", ","); }

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; }

// A value stands between two tabs of its line: a control byte in it (the CR of a CR LF
// line end, a line feed or tab of a garbled reply) would end the line early or add a
// column. Those at either end are dropped; one inside becomes a space.
std::string CleanValue(const std::string& value) {
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end && IsControl(value[begin])) ++begin;
    while (end > begin && IsControl(value[end - 1])) --end;
    std::string clean = value.substr(begin, end - begin);
    for (char& c : clean) {
        if (IsControl(c)) c = ' ';
    }
    return clean;
}

// A VISA reply ends in "\n" ("\r\n" on class 3); the text before that end. A reply
// without it gives "".
std::string VisaLine(const std::string& text, int modelClass) {
    const std::size_t lf = text.find('\n');
    if (lf == std::string::npos) return "";
    std::string line = text.substr(0, lf);
    return modelClass == model_class::Class3 ? Before(line, '\r') : line;
}

}  // namespace

bool IsRejectedValue(const std::string& value) {
    for (const char* mark : kRejectMarks) {
        if (value.find(mark) != std::string::npos) return true;
    }
    return false;
}

std::optional<ReadingValues> NormaliseReading(const std::string& reply, bool dual, int linkKind, int modelClass,
                                              bool decimalComma) {
    ReadingValues r;
    const bool visa = linkKind == link_kind::Visa;
    // A failed query: empty over VISA, " " over the LAN; either way no reading.
    if (IsBlank(reply)) return std::nullopt;
    if (!dual) {
        r.primary = CleanValue(visa ? VisaLine(reply, modelClass) : reply);
        if (visa && decimalComma) ApplyDecimalComma(r.primary);
        if (IsRejectedValue(r.primary)) r.primary = kEmptyColumn;
        return r;
    }
    // "primary,secondary" on one line; no comma leaves the secondary empty.
    const std::string text = visa ? VisaLine(reply, modelClass) : reply;
    const std::size_t comma = text.find(',');
    r.primary = CleanValue(text.substr(0, comma));
    r.secondary = comma == std::string::npos ? "" : CleanValue(text.substr(comma + 1));
    if (visa && decimalComma) ApplyDecimalComma(r.primary);
    if (IsRejectedValue(r.primary) || IsRejectedValue(r.secondary)) r.primary = r.secondary = kEmptyColumn;
    return r;
}

std::vector<std::string> RecordColumns(const ReadingValues& reading, int function, bool dual,
                                       const std::string& dualFunctionName, bool ohmText) {
    std::vector<std::string> columns = EmptyRecordColumns(dual);
    const int primary = RecordColumnOf(function, dual);
    if (primary >= 0) {
        columns[primary] = reading.primary;
        if (ohmText && function == function_code::Res) ReplaceAll(columns[primary], kOhmSign, kOhmText);
    }
    if (dual) {
        const int secondary = RecordColumnOfName(dualFunctionName);
        if (secondary >= 0) columns[secondary] = reading.secondary;
    }
    return columns;
}

int RotationSpanHours(int intervalMs) {
    const long long hours = static_cast<long long>(intervalMs) / kSpanDivisor;
    return hours >= 1 && hours < kLongestSpanHours ? static_cast<int>(hours) : kLongestSpanHours;
}
