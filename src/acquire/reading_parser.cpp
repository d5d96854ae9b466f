#include "reading_parser.h"

#include <vector>

#include "common/shared_state.h"
#include "display_state.h"
#include "function_tables.h"
#include "local_text.h"
#include "platform/text_codec.h"
#include "unit_tables.h"

using acquire::CutBefore;
using acquire::LocalContains;

namespace {

// One rule of a unit table: it fires on the first of its alternatives that the text
// contains, takes that alternative's code and cuts the text before it.
struct UnitAlternative {
    std::string needle;
    int code;
};
using UnitRule = std::vector<UnitAlternative>;

const std::string kOhm(acquire::kOhm);
const std::string kCelsius(acquire::kCelsius);
const std::string kFahrenheit(acquire::kFahrenheit);
const std::string kDegree(acquire::kDegree);
const std::string kDegreeC = kDegree + "C";

// "$", "#" and "&" stand for the ohm, Celsius and Fahrenheit signs.
const std::vector<UnitRule> kMainRules = {
    {{"mV", 1}},
    {{"V", 2}},
    {{"uA", 3}},
    {{"mA", 4}},
    {{"A", 5}},
    {{"K$", 18}, {"K" + kOhm, 18}, {"k$", 18}, {"k" + kOhm, 18}, {"$", 6}, {kOhm, 6}},
    {{"KHz", 17}, {"K", 7}},
    {{"kHz", 17}, {"k", 7}},
    {{"MHz", 22}, {"M", 8}},
    {{"nF", 9}},
    {{"uF", 10}, {std::string(acquire::kMicro) + "F", 10}},
    {{"mF", 11}},
    {{"Hz", 12}},
    {{"us", 13}},
    {{"ms", 14}},
    {{"s", 15}},
    {{"#", 16}, {kCelsius, 16}, {kDegreeC, 16}},
    {{"&", 19}, {kFahrenheit, 19}, {kDegree + "F", 19}},
    {{"dBm", 20}},
    {{"dB", 21}},
};

// Temperature units of a secondary reading while the main function is Temp.
const std::vector<UnitRule> kSecondaryTemperatureRules = {
    {{kCelsius, 11}}, {{"C", 11}}, {{kFahrenheit, 12}}, {{"K", 13}}};

const std::vector<UnitRule> kSecondaryRules = {
    {{"mV", 1}}, {{"V", 2}}, {{"uA", 3}}, {{"mA", 4}}, {{"A", 5}},
    {{"Hz", 6}}, {{"K", 7}}, {{"us", 8}}, {{"ms", 9}}, {{"s", 10}}};

// Runs every rule in order on the text as the earlier ones left it; a rule that fires
// overwrites code.
void ApplyUnitRules(std::string& text, const std::vector<UnitRule>& rules, int& code) {
    for (const UnitRule& rule : rules) {
        for (const UnitAlternative& alt : rule) {
            if (CutBefore(text, alt.needle)) {
                code = alt.code;
                break;
            }
        }
    }
}

struct FunctionMatch {
    const char* needle;
    int function;
};
// The AC names come before the plain ones they contain.
const std::vector<FunctionMatch> kFunctionMatches = {
    {"VOLT AC", 2}, {"VOLT", 1}, {"CURR AC", 4}, {"CURR", 3}, {"RES", 7},
    {"CAP", 10},    {"FREQ", 5}, {"PER", 6},     {"TEMP", 11}, {"DIOD", 9}};
constexpr int kDiode = 9;

}  // namespace

std::string ConvertReply(const std::string& reply) {
    if (LinkKind == 1 && ModelClass == 4) return platform::Utf8ToLocal(reply);
    return reply;
}

std::string PrepareMainReply(const std::string& reply) {
    std::string text = ConvertReply(reply);
    if (LinkKind == 1) CutBefore(text, "\n");
    return text;
}

MainReading ParseMainReading(std::string text) {
    MainReading reading;
    ApplyUnitRules(text, kMainRules, reading.unitCode);
    reading.value = std::move(text);
    return reading;
}

ReadingKind ClassifyReading(const std::string& value) {
    if (!LocalContains(value, "e") && !LocalContains(value, "E")) return ReadingKind::PlainReading;
    if (LocalContains(value, "Open") || LocalContains(value, "open") || LocalContains(value, "OPEN"))
        return ReadingKind::OpenReading;
    if (LocalContains(value, "overload")) return ReadingKind::OverloadReading;
    return ReadingKind::ExponentReading;
}

std::string IdentifyFunction(const std::string& functionName, bool dual) {
    if (CurrentFunction == 0) {
        for (const FunctionMatch& m : kFunctionMatches) {
            if (dual && m.function == kDiode) break;  // the dual list ends at Temp
            if (!LocalContains(functionName, m.needle)) continue;
            CurrentFunction = m.function;
            if (dual) {
                // The secondary function's position in the Dual list of the classes that offer a full list.
                const std::span<const int> choices = acquire::SecondaryChoices(m.function, 1);
                for (std::size_t i = 0; i < choices.size(); ++i) {
                    if (choices[i] == SecondaryFunction) SecondaryIndex = static_cast<int>(i);
                }
            }
            break;
        }
    }
    return std::string(acquire::FunctionDisplayName(CurrentFunction));
}

int ParseSecondaryReading() {
    std::string& text = DualText;
    int code = 0;
    if (LocalContains(text, kCelsius) || LocalContains(text, kDegreeC)) {
        code = 11;
        if (!CutBefore(text, "#") && !CutBefore(text, kCelsius)) CutBefore(text, kDegreeC);
        text = acquire::TrimSpace(text);
    }
    if (ModelClass == 3) {
        if (CutBefore(text, "HZ")) code = 6;
        return code;
    }
    if (CurrentFunction == 11) {
        ApplyUnitRules(text, kSecondaryTemperatureRules, code);
        text = acquire::TrimSpace(text);
    }
    ApplyUnitRules(text, kSecondaryRules, code);
    if (LocalContains(text, "overload")) text = "overload";
    return code;
}
