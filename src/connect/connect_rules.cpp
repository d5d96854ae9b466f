/*
 * Judges raw meter replies and VISA resource strings by plain substring searches. IdentifyMeter
 * passes replies through these rules and stores the results; nothing here keeps state, and text
 * that does not fit gives 0, false, the previous code or an unmarked entry.
 */
#include "connect_rules.h"

#include "common/codes.h"
#include "common/function_rows.h"

namespace connect_rules {
namespace {

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

const char kMark[] = "(DMM)";

}  // namespace

std::string LastChars(const std::string& text, std::size_t n) {
    return text.size() <= n ? text : text.substr(text.size() - n);
}

bool IsSmallModel(const std::string& odnReply) {
    return Contains(odnReply, "QVX3050") || Contains(odnReply, "QVX3250");
}

int IdentityClass(const std::string& idnReply, int highestClass) {
    const std::string tail = LastChars(idnReply, 3);
    struct ClassDigit {
        const char* digit;
        int modelClass;
    };
    // Must stay in ascending class order, since the loop stops at the first class above
    // highestClass. The lower digit wins wherever it stands: a tail of ",21" gives Class1.
    static const ClassDigit kDigits[] = {
        {"1", model_class::Class1}, {"2", model_class::Class2}, {"3", model_class::Class3}};
    for (const ClassDigit& d : kDigits) {
        if (d.modelClass > highestClass) break;
        if (Contains(tail, d.digit)) return d.modelClass;
    }
    return 0;
}

int DualCheck(const std::string& measReply) {
    std::string r;
    const std::size_t lineEnd = measReply.find('\n');
    if (lineEnd != std::string::npos) r = measReply.substr(0, lineEnd + 1);
    const std::size_t comma = r.find(',');
    const long c = comma == std::string::npos ? -1 : static_cast<long>(comma);
    // Leaves one character ahead of the comma, so n > 4 means at least three characters after it.
    // With "+1.0E+0,+2.0E+0" and a line feed, the comma is at 7, six characters go and the line
    // feed moves from 15 to 9: result 1.
    if (c - 1 > 0) r.erase(0, static_cast<std::size_t>(c - 1));
    const std::size_t lf = r.find('\n');
    const long n = lf == std::string::npos ? -1 : static_cast<long>(lf);
    return c > 4 && n > 4 ? 1 : 0;
}

int SecondaryFunctionFrom(const std::string& func2Reply, int previous) {
    // The secondary display takes DCV to Freq.
    for (const int function : function_rows::MeterNameOrder()) {
        if (function <= function_code::Freq && Contains(func2Reply, function_rows::RowOf(function)->meterName))
            return function;
    }
    return previous;
}

std::string UsbEntryText(const std::string& resource, const std::string& identity) {
    std::string serial;
    // substr throws when its start lies past the end, hence the length test.
    // "USB0::0x1234::0x5678::SN1::INSTR" gives SN1.
    if (resource.size() > 22) {
        const std::string rest = resource.substr(22);
        const std::size_t sep = rest.find("::");
        if (sep != std::string::npos) serial = rest.substr(0, sep);
    }
    const std::string tail = LastChars(identity, 3);
    const bool meter = Contains(tail, ",1") || Contains(tail, ",2") || Contains(tail, ",3");
    return meter ? serial + kMark : serial;
}

std::string ComEntryText(const std::string& resource, const std::string& identity) {
    std::string port = resource.substr(0, resource.find("::"));
    // The search resumes just past the three letters put in; "ASRL3::INSTR" ends as COM3.
    for (std::size_t at = port.find("ASRL"); at != std::string::npos; at = port.find("ASRL", at + 3)) {
        port.replace(at, 4, "COM");
    }
    return Contains(LastChars(identity, 4), ",3") ? port + kMark : port;
}

}  // namespace connect_rules
