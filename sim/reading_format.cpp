/*
 * Converts between base-unit numbers and the texts a meter displays, and then into the bytes it
 * sends. Formatting picks a prefix from the range's span and spends the remaining digits on
 * decimals; parsing undoes the prefix, so a forced text yields a usable number. Texts stay UTF-8
 * until EncodeForClass, the last step.
 */
#include "sim/reading_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/text_codec.h"
#include "sim/measurement_tables.h"

namespace sim {
namespace {

struct Prefix {
    double scale;
    const char* unit;
};

// Prefix units of a function, smallest first.
std::vector<Prefix> PrefixesFor(int function, bool upperKilo) {
    switch (function) {
    case kDcv:
    case kAcv:
    case kDiode: return {{1e-3, "mV"}, {1, "V"}};
    case kDci:
    case kAci: return {{1e-6, "uA"}, {1e-3, "mA"}, {1, "A"}};
    case kRes:
    case kCont: return {{1, "Ω"}, {1e3, "kΩ"}, {1e6, "MΩ"}};
    case kCap: return {{1e-9, "nF"}, {1e-6, "uF"}, {1e-3, "mF"}};
    case kFreq: return {{1, "Hz"}, {1e3, upperKilo ? "KHz" : "kHz"}, {1e6, "MHz"}};
    case kPeriod: return {{1e-6, "us"}, {1e-3, "ms"}, {1, "s"}};
    default: return {{1, BaseUnit(function)}};
    }
}

int IntegerDigits(double x) {
    x = std::fabs(x);
    // Zero also counts as one digit, which avoids log10(0). The 1e-9 guards exact powers of ten,
    // so 1000 gives 4 even if log10 lands just below 3.
    return x < 10 ? 1 : static_cast<int>(std::floor(std::log10(x) + 1e-9)) + 1;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    // Searching resumes after the inserted text, so a replacement containing from cannot loop
    // forever.
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

}  // namespace

std::string FormatOnRange(int function, double value, double fullScale, int digits, bool upperKilo) {
    const std::vector<Prefix> prefixes = PrefixesFor(function, upperKilo);
    const double span = function == kFreq || function == kPeriod ? std::fabs(value) : std::fabs(fullScale);
    Prefix chosen = prefixes.front();
    // The largest prefix not above the span wins, hence the ascending order. The tolerance lets a
    // span a rounding error below 1000 ohms still use kΩ.
    for (const Prefix& p : prefixes)
        if (span >= p.scale * 0.9999999) chosen = p;
    const double scaled = value / chosen.scale;
    const double spanScaled = span / chosen.scale;
    // With 5 digits, a 0.05 V range spans 50 mV: two integer digits leave three decimals, so
    // 0.012034 reads "12.034 mV".
    int decimals = digits - IntegerDigits(spanScaled);
    // printf treats a negative precision as absent and would print six decimals.
    if (decimals < 0) decimals = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f %s", decimals, scaled, chosen.unit);
    return buf;
}

std::string FormatNumber(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6E", value);
    return buf;
}

std::optional<double> DisplayTextValue(const std::string& utf8) {
    const char* start = utf8.c_str();
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    if (end == start || !std::isfinite(v)) return std::nullopt;
    while (*end == ' ') ++end;
    const std::string unit = end;
    auto startsWith = [&](const char* p) { return unit.rfind(p, 0) == 0; };
    double scale = 1;
    // A lone letter is a unit, not a prefix: "300.0 K" stays 300, while "1.2 kΩ" becomes 1200.
    const bool letterFollows = unit.size() > 1;
    if (startsWith("μ") || (startsWith("u") && letterFollows)) scale = 1e-6;
    else if (startsWith("n") && letterFollows) scale = 1e-9;
    else if (startsWith("m") && letterFollows) scale = 1e-3;
    else if ((startsWith("k") || startsWith("K")) && letterFollows) scale = 1e3;
    else if (startsWith("M") && letterFollows) scale = 1e6;
    return v * scale;
}

std::string EncodeForClass(const std::string& utf8, int modelClass, bool signSubstitutes) {
    // Class 4 returns first, so sign substitutes have no effect on it.
    if (modelClass == 4) return utf8;
    std::string s = utf8;
    if (signSubstitutes) {
        ReplaceAll(s, "Ω", "$");
        ReplaceAll(s, "℃", "#");
        ReplaceAll(s, "℉", "&");
        return s;
    }
    return platform::Utf8ToLocal(s);
}

}  // namespace sim
