/*
 * Turns the meter's reply texts into a value text, a unit code and a function number by searching
 * for known words and cutting the text at them. A main reply goes through PrepareMainReply, then
 * ParseMainReading, and the value left over can be given to ClassifyReading. IdentifyFunction and
 * ParseSecondaryReading work on shared state instead: the first fills CurrentFunction and
 * SecondaryIndex, the second shortens DualText and depends on CurrentFunction being known. Unit
 * rules run as ordered tables, so the order of their entries is part of the result.
 */
#include "reading_parser.h"

#include <vector>

#include "common/codes.h"
#include "common/function_rows.h"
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

// These strings must stay above the rule tables, which copy them: objects at namespace scope are
// initialised in the order of their definition.
const std::string kOhm(acquire::kOhm);
const std::string kCelsius(acquire::kCelsius);
const std::string kFahrenheit(acquire::kFahrenheit);
const std::string kDegree(acquire::kDegree);
const std::string kDegreeC = kDegree + "C";

// "$", "#" and "&" stand for the ohm, Celsius and Fahrenheit signs. The texts drawn for
// the codes are in unit_tables.cpp.
namespace u = unit_code;
// Longer units come before the units they contain: "1.5mV" is cut to "1.5" by the first rule,
// while "V" first would leave "1.5m". Some units need two rules: "1.2M$" becomes "1.2M" with Ohm,
// then the "M" rule cuts it to "1.2" and overwrites the code with MOhm.
const std::vector<UnitRule> kMainRules = {
    {{"mV", u::mV}},
    {{"V", u::V}},
    {{"uA", u::uA}},
    {{"mA", u::mA}},
    {{"A", u::A}},
    {{"K$", u::KOhm}, {"K" + kOhm, u::KOhm}, {"k$", u::KOhm}, {"k" + kOhm, u::KOhm}, {"$", u::Ohm}, {kOhm, u::Ohm}},
    {{"KHz", u::KHz}, {"K", u::k}},
    {{"kHz", u::KHz}, {"k", u::k}},
    {{"MHz", u::MHz}, {"M", u::MOhm}},
    {{"nF", u::nF}},
    {{"uF", u::uF}, {std::string(acquire::kMicro) + "F", u::uF}},
    {{"mF", u::mF}},
    {{"Hz", u::Hz}},
    {{"us", u::us}},
    {{"ms", u::ms}},
    {{"s", u::s}},
    {{"#", u::Celsius}, {kCelsius, u::Celsius}, {kDegreeC, u::Celsius}},
    {{"&", u::Fahrenheit}, {kFahrenheit, u::Fahrenheit}, {kDegree + "F", u::Fahrenheit}},
    {{"dBm", u::dBm}},
    {{"dB", u::dB}},
};

namespace su = secondary_unit_code;
// Temperature units of a secondary reading while the main function is Temp.
const std::vector<UnitRule> kSecondaryTemperatureRules = {
    {{kCelsius, su::Celsius}}, {{"C", su::Celsius}}, {{kFahrenheit, su::Fahrenheit}}, {{"K", su::K}}};

// "K" follows "Hz" on purpose: "12.3KHz" is first cut to "12.3K" with Hz, then to "12.3" with KHz.
const std::vector<UnitRule> kSecondaryRules = {{{"mV", su::mV}}, {{"V", su::V}},   {{"uA", su::uA}}, {{"mA", su::mA}},
                                               {{"A", su::A}},   {{"Hz", su::Hz}}, {{"K", su::KHz}}, {{"us", su::us}},
                                               {{"ms", su::ms}}, {{"s", su::s}}};

// Runs every rule in order on the text as the earlier ones left it; a rule that fires
// overwrites code.
void ApplyUnitRules(std::string& text, const std::vector<UnitRule>& rules, int& code) {
    for (const UnitRule& rule : rules) {
        for (const UnitAlternative& alt : rule) {
            if (CutBefore(text, alt.needle)) {
                code = alt.code;
                // One cut per rule, so the order of alternatives counts: "K$" has to be tried
                // before "$", which would leave the "K" behind.
                break;
            }
        }
    }
}

namespace f = function_code;

}  // namespace

std::string ConvertReply(const std::string& reply) {
    if (LinkKind == link_kind::Visa && ModelClass == model_class::Small) return platform::Utf8ToLocal(reply);
    return reply;
}

std::string PrepareMainReply(const std::string& reply) {
    std::string text = ConvertReply(reply);
    if (LinkKind == link_kind::Visa) CutBefore(text, "\n");
    return text;
}

// Blanks before the unit stay in the value, as nothing is trimmed here. Without a match the whole
// text is the value and the code stays None.
MainReading ParseMainReading(std::string text) {
    MainReading reading;
    ApplyUnitRules(text, kMainRules, reading.unitCode);
    reading.value = std::move(text);
    return reading;
}

ReadingKind ClassifyReading(const std::string& value) {
    // Each of the special words below contains an "e" or "E", so a text without either is plain at
    // once. What has the letter but none of the words, such as "1.2E+3", counts as an exponent.
    if (!LocalContains(value, "e") && !LocalContains(value, "E")) return ReadingKind::PlainReading;
    if (LocalContains(value, "Open") || LocalContains(value, "open") || LocalContains(value, "OPEN"))
        return ReadingKind::OpenReading;
    if (LocalContains(value, "overload")) return ReadingKind::OverloadReading;
    return ReadingKind::ExponentReading;
}

std::string IdentifyFunction(const std::string& functionName, bool dual) {
    // A function already set is kept, so the reply matters only until the first match. Names are
    // matched by containment and the first hit wins, which makes the order of MeterNameOrder
    // significant.
    if (CurrentFunction == f::None) {
        for (const int function : function_rows::MeterNameOrder()) {
            const function_rows::FunctionRow& row = *function_rows::RowOf(function);
            if ((dual && !row.inDualLayout) || !LocalContains(functionName, row.meterName)) continue;
            CurrentFunction = function;
            if (dual) {
                // The secondary function's position in the Dual list of the classes that offer a full list.
                const std::span<const int> choices = acquire::SecondaryChoices(function, model_class::Class1);
                // SecondaryIndex keeps its old value when SecondaryFunction is not in the list.
                for (std::size_t i = 0; i < choices.size(); ++i) {
                    if (choices[i] == SecondaryFunction) SecondaryIndex = static_cast<int>(i);
                }
            }
            break;
        }
    }
    return std::string(acquire::FunctionDisplayName(CurrentFunction));
}

// Works on DualText itself, so a second call on the same text finds the unit gone and returns
// None.
int ParseSecondaryReading() {
    std::string& text = DualText;
    int code = secondary_unit_code::None;
    if (LocalContains(text, kCelsius) || LocalContains(text, kDegreeC)) {
        code = secondary_unit_code::Celsius;
        if (!CutBefore(text, "#") && !CutBefore(text, kCelsius)) CutBefore(text, kDegreeC);
        text = acquire::TrimSpace(text);
    }
    // On class 3 nothing beyond the Celsius signs and a capital "HZ" is looked for; the general
    // tables are skipped.
    if (ModelClass == model_class::Class3) {
        if (CutBefore(text, "HZ")) code = secondary_unit_code::Hz;
        return code;
    }
    // Has to run before the general rules: here a "K" is a temperature unit and is cut away,
    // whereas kSecondaryRules would report it as KHz.
    if (CurrentFunction == f::Temp) {
        ApplyUnitRules(text, kSecondaryTemperatureRules, code);
        text = acquire::TrimSpace(text);
    }
    ApplyUnitRules(text, kSecondaryRules, code);
    // Drops whatever surrounds the word; a unit code found before is still returned.
    if (LocalContains(text, "overload")) text = "overload";
    return code;
}
