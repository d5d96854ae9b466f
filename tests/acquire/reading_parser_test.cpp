/*
 * Checks how a meter's reply turns into a value, a unit code and a kind of reading, and how codes
 * turn back into the texts drawn. A main reply passes through PrepareMainReply, ParseMainReading
 * and ClassifyReading in that order, each working on the result of the one before. The secondary
 * reading instead lives in the shared DualText, which ParseSecondaryReading cuts in place,
 * choosing its units by ModelClass and CurrentFunction. IdentifyFunction sets CurrentFunction and,
 * in its dual form, SecondaryIndex. Tests that touch this shared state reset it first, then set
 * what they need, so they do not depend on each other's order.
 */
#include "acquire/reading_parser.h"

#include <gtest/gtest.h>

#include "acquire/function_tables.h"
#include "acquire/local_text.h"
#include "acquire/unit_tables.h"
#include "acquire_test_support.h"
#include "common/codes.h"
#include "common/shared_state.h"
#include "support/case_name.h"

using namespace acquire_test;

namespace {

// The value is what remains once the unit is cut off, including the space before it: "1.5 uA"
// leaves "1.5 ". A reply without a unit keeps its whole text and has unitCode -1.
struct MainCase {
    std::string reply;
    std::string value;
    int unitCode;
    ReadingKind kind;
};

class ParseMainReadingTest : public ::testing::TestWithParam<MainCase> {};

TEST_P(ParseMainReadingTest, CutsTheUnitAndClassifies) {
    const MainCase& c = GetParam();
    const MainReading r = ParseMainReading(c.reply);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.unitCode, c.unitCode);
    // The kind is taken from the cut value, not from the reply. That is why "OVERLOAD" counts as a
    // plain reading: cutting at its "V" leaves only "O".
    EXPECT_EQ(ClassifyReading(r.value), c.kind);
}

constexpr auto P = ReadingKind::PlainReading;
constexpr auto O = ReadingKind::OpenReading;
constexpr auto L = ReadingKind::OverloadReading;
constexpr auto X = ReadingKind::ExponentReading;

// Many units contain others, so these rows fix which one wins: "0.998 kHz" must give 17, not the
// 12 of "Hz", and "300.1 K" gives 7 while "1.234 K$" gives 18. The single characters "$", "#" and
// "&" are accepted in place of the ohm, Celsius and Fahrenheit signs. The replies also name the
// cases, so a row added here needs a reply whose CaseName is not yet taken.
INSTANTIATE_TEST_SUITE_P(
    Rules, ParseMainReadingTest,
    ::testing::Values(MainCase{"-12.034 mV", "-12.034 ", 1, P},  // "mV" only, never "V" as well
                      MainCase{"5.0001 V", "5.0001 ", 2, P}, MainCase{"1.5 uA", "1.5 ", 3, P},
                      MainCase{"1.5 mA", "1.5 ", 4, P}, MainCase{"1.5 A", "1.5 ", 5, P},
                      MainCase{"1.234 k" + kOhm, "1.234 ", 18, P}, MainCase{"1.234 k$", "1.234 ", 18, P},
                      MainCase{"1.234 K" + kOhm, "1.234 ", 18, P}, MainCase{"1.234 K$", "1.234 ", 18, P},
                      MainCase{"1.234 " + kOhm, "1.234 ", 6, P}, MainCase{"1.234 $", "1.234 ", 6, P},
                      MainCase{"1.2345 M" + kOhm, "1.2345 ", 8, P},  // ohm sign first, then "M"
                      MainCase{"0.998 kHz", "0.998 ", 17, P}, MainCase{"1.00012 KHz", "1.00012 ", 17, P},
                      MainCase{"12.5 MHz", "12.5 ", 22, P}, MainCase{"300.1 K", "300.1 ", 7, P},
                      MainCase{"10.0 nF", "10.0 ", 9, P}, MainCase{"1.0 uF", "1.0 ", 10, P},
                      MainCase{"1.0 " + kMicro + "F", "1.0 ", 10, P}, MainCase{"1.0 mF", "1.0 ", 11, P},
                      MainCase{"50.000 Hz", "50.000 ", 12, P}, MainCase{"10.0 us", "10.0 ", 13, P},
                      MainCase{"10.0 ms", "10.0 ", 14, P}, MainCase{"1.5 s", "1.5 ", 15, P},
                      MainCase{"25.3 " + kDegree + "C", "25.3 ", 16, P}, MainCase{"25.3 " + kCelsius, "25.3 ", 16, P},
                      MainCase{"25.3 #", "25.3 ", 16, P}, MainCase{"77.5 " + kDegree + "F", "77.5 ", 19, P},
                      MainCase{"77.5 " + kFahrenheit, "77.5 ", 19, P}, MainCase{"77.5 &", "77.5 ", 19, P},
                      MainCase{"-3.2 dBm", "-3.2 ", 20, P},  // "dBm" is tried before "dB"
                      MainCase{"-3.2 dB", "-3.2 ", 21, P}, MainCase{"overload", "overload", -1, L},
                      MainCase{"  overload ", "  overload ", -1, L},
                      MainCase{"OVERLOAD", "O", 2, P},  // its "V" is a unit like any other
                      MainCase{"OPEN", "OPEN", -1, O}, MainCase{"Open", "Open", -1, O}, MainCase{"open", "open", -1, O},
                      MainCase{"9.9E+37 V", "9.9E+37 ", 2, X}, MainCase{"1.0e-3", "1.0e-3", -1, X},
                      MainCase{"1.234", "1.234", -1, P}, MainCase{"", "", -1, P},
                      // The Fahrenheit sign's second byte is "H": it must not be read as the "H" of "Hz".
                      MainCase{"5 " + kFahrenheit + "z", "5 ", 19, P}),
    [](const auto& info) { return test_support::CaseName(info.param.reply); });

TEST(LocalText, SearchesWholeCharacters) {
    // The second byte of the Fahrenheit sign is 0x48, the code of "H"; a search byte by byte would
    // report a match at 1.
    EXPECT_EQ(acquire::LocalFind(kFahrenheit, "H"), std::string::npos);
    // Positions count bytes, not characters: "a" is at 0, the ohm sign takes 1 and 2, so "b" is at
    // 3.
    EXPECT_EQ(acquire::LocalFind("a" + kOhm + "b", "b"), 3u);
    EXPECT_EQ(acquire::LocalReplaceAll("1$,2$", "$", kOhm), "1" + kOhm + ",2" + kOhm);
    EXPECT_EQ(acquire::TrimSpace(" \t25.3 \r\n"), "25.3");
    // A lead byte is one character on its own when no trail byte follows it: the line feed
    // after the last byte of a UTF-8 "\xE2\x84\x83" is found, and so is a DEL after a lead byte.
    EXPECT_EQ(acquire::LocalFind("25.3 \xE2\x84\x83\nrest", "\n"), 8u);
    // 0x7F is no valid trail byte in code page 936, so 0x81 stands alone and the DEL is a
    // character of its own at 1.
    EXPECT_EQ(acquire::LocalFind("\x81\x7F", "\x7F"), 1u);
    // A lead byte that ends the text has nothing to pair with and still has to match itself.
    EXPECT_EQ(acquire::LocalFind("\xFE", "\xFE"), 0u);
}

// The link decides whether the text is cut. Over VISA everything from the first line feed on is
// dropped, which leaves an empty text if the line feed comes first; a reply without one is kept
// whole.
TEST(PrepareMainReply, VisaRepliesAreCutAtTheLineFeedLanRepliesAreTaken) {
    ResetProcessStateForTest();
    LinkKind = link_kind::Visa;
    EXPECT_EQ(PrepareMainReply("1.0 V\nrest"), "1.0 V");
    EXPECT_EQ(PrepareMainReply("\n1.0 V"), "");
    EXPECT_EQ(PrepareMainReply("1.0 V"), "1.0 V");
    // A class 1 to 3 meter sending UTF-8 still has its line feed found after the last byte.
    EXPECT_EQ(PrepareMainReply("25.3 \xE2\x84\x83\nrest"), "25.3 \xE2\x84\x83");
    LinkKind = link_kind::Lan;
    EXPECT_EQ(PrepareMainReply("1.0 V\nrest"), "1.0 V\nrest");
}

TEST(PrepareMainReply, ClassFourVisaRepliesAreConvertedFromUtf8Once) {
    ResetProcessStateForTest();
    ModelClass = model_class::Small;
    LinkKind = link_kind::Visa;
    // The ohm sign arrives as CE A9 and must become the local A6 B8 before parsing, since the unit
    // search works on code page 936 text.
    const MainReading visa = ParseMainReading(PrepareMainReply("1.234 \xCE\xA9\n"));  // UTF-8 ohm
    EXPECT_EQ(visa.unitCode, unit_code::Ohm);
    EXPECT_EQ(visa.value, "1.234 ");
    // A byte that is not UTF-8 becomes "?"; the rest still converts and keeps its unit.
    const MainReading stray =
        ParseMainReading(PrepareMainReply("\xFF\xFE"
                                          "1.234 k\xCE\xA9\nrest"));
    EXPECT_EQ(stray.unitCode, unit_code::KOhm);
    // The two stray bytes stay in the value as question marks; only the unit and what follows the
    // line feed are removed.
    EXPECT_EQ(stray.value, "??1.234 ");
    EXPECT_EQ(ParseMainReading(PrepareMainReply("\xFF"
                                                "25.3 \xE2\x84\x83\nrest"))
                  .unitCode,
              unit_code::Celsius);
    // Over LAN the link has converted it already: the local sign is taken as it is.
    LinkKind = link_kind::Lan;
    // A second conversion would destroy the unit: A6 B8 is not valid UTF-8, so both bytes would
    // turn into "?" and no ohm sign would be left to find.
    EXPECT_EQ(ParseMainReading(PrepareMainReply("1.234 " + kOhm)).unitCode, unit_code::Ohm);
}

// The function field is the CurrentFunction expected after the call, and name is the text the call
// returns. Both stay at 0 and empty when the meter's name is not recognised.
struct FunctionCase {
    std::string functionName;
    int function;
    std::string name;
};

class IdentifyFunctionSingle : public ::testing::TestWithParam<FunctionCase> {};

TEST_P(IdentifyFunctionSingle, SetsTheFunctionFromItsName) {
    // The reset clears CurrentFunction, without which the meter's name would be ignored, as
    // LeavesAKnownFunctionAlone shows.
    ResetProcessStateForTest();
    const FunctionCase& c = GetParam();
    EXPECT_EQ(IdentifyFunction(c.functionName, false), c.name);
    EXPECT_EQ(CurrentFunction, c.function);
}

// Names are found with their quotes and with or without a line feed. "VOLT AC" contains "VOLT",
// and "CURR AC" contains "CURR", so a change to the matching must keep the longer names from being
// taken for the shorter: 2 and 4, not 1 and 3.
INSTANTIATE_TEST_SUITE_P(Names, IdentifyFunctionSingle,
                         ::testing::Values(FunctionCase{"\"VOLT AC\"\n", 2, "ACV"},
                                           FunctionCase{"\"VOLT\"\n", 1, "DCV"}, FunctionCase{"\"CURR AC\"", 4, "ACI"},
                                           FunctionCase{"\"CURR\"", 3, "DCI"}, FunctionCase{"\"RES\"", 7, "Res"},
                                           FunctionCase{"\"CAP\"", 10, "Cap"}, FunctionCase{"\"FREQ\"", 5, "Freq"},
                                           FunctionCase{"\"PER\"", 6, "Period"}, FunctionCase{"\"TEMP\"", 11, "Temp"},
                                           FunctionCase{"\"DIOD\"", 9, "Diode"}, FunctionCase{"\"CONT\"", 0, ""},
                                           FunctionCase{"", 0, ""}),
                         [](const auto& info) { return test_support::CaseName(info.param.functionName); });

TEST(IdentifyFunction, LeavesAKnownFunctionAlone) {
    ResetProcessStateForTest();
    CurrentFunction = function_code::Cont;
    // The meter's name says DCV, yet the text returned belongs to the function already set.
    EXPECT_EQ(IdentifyFunction("\"VOLT\"", false), "Cont");
    EXPECT_EQ(CurrentFunction, function_code::Cont);
}

// SecondaryIndex is the position of SecondaryFunction in the main function's dual list. For "VOLT"
// beside 4 (ACI) the list is ACV, DCI, ACI, so the index is 2.
TEST(IdentifyFunction, DualFormSetsTheSecondaryIndexAndStopsAtTemp) {
    struct Case {
        std::string functionName;
        int secondaryFunction;
        int function;
        int index;  // 9 = left as it was
    };
    // "RES" still sets function 7 but has no dual list, so the index stays. "DIOD" leaves the
    // function at 0 here, although the single form identifies it as 9.
    const Case cases[] = {
        {"VOLT AC", 1, 2, 0}, {"VOLT AC", 5, 2, 3}, {"VOLT", 2, 1, 0},
        {"VOLT", 4, 1, 2},    {"VOLT", 1, 1, 9},  // DCV beside DCV is not in the list
        {"CURR AC", 5, 4, 3}, {"CURR", 4, 3, 2},    {"FREQ", 4, 5, 1},
        {"FREQ", 1, 5, 9},    {"RES", 2, 7, 9},     {"DIOD", 2, 0, 9},
    };
    for (const Case& c : cases) {
        // Needed in each round: a function left over from the previous row would stop the next
        // name from being looked at. It must also precede the two assignments below.
        ResetProcessStateForTest();
        // No dual list is long enough to reach 9, so an index that was not written can be told
        // from one that was.
        SecondaryIndex = 9;
        SecondaryFunction = c.secondaryFunction;
        IdentifyFunction(c.functionName, true);
        EXPECT_EQ(CurrentFunction, c.function) << c.functionName;
        EXPECT_EQ(SecondaryIndex, c.index) << c.functionName << " beside " << c.secondaryFunction;
    }
}

// The cut field is what DualText holds after the call, and code is the value returned. No unit
// gives 0 here, not the -1 of the main reading.
struct SecondaryCase {
    int modelClass;
    int function;
    std::string dualText;
    std::string cut;
    int code;
};

class ParseSecondaryReadingTest : public ::testing::TestWithParam<SecondaryCase> {};

TEST_P(ParseSecondaryReadingTest, CutsDualTextInPlace) {
    const SecondaryCase& c = GetParam();
    ResetProcessStateForTest();
    ModelClass = c.modelClass;
    // The main function takes part in the parse: with Temp (11) "300.1 K" is kelvin, code 13,
    // while with DCV (1) the same "K" gives 7, the code of KHz.
    CurrentFunction = c.function;
    DualText = c.dualText;
    EXPECT_EQ(ParseSecondaryReading(), c.code);
    EXPECT_EQ(DualText, c.cut);
}

// Secondary codes have their own numbering: KHz is 7 here and 17 for the main reading. The space
// before the unit stays in most rows, but the temperature rows come out trimmed at both ends, as "
// 25.3 " becomes "25.3". When class 3 finds no unit it leaves the text untouched, line feed
// included.
INSTANTIATE_TEST_SUITE_P(
    Rules, ParseSecondaryReadingTest,
    ::testing::Values(SecondaryCase{2, 2, "1.00012 KHz\n", "1.00012 ", 7},  // "Hz" first, then "K"
                      SecondaryCase{2, 1, "12.345 mV\n", "12.345 ", 1}, SecondaryCase{2, 2, "1.0001 V\n", "1.0001 ", 2},
                      SecondaryCase{1, 1, "1.5 uA", "1.5 ", 3}, SecondaryCase{1, 1, "1.5 mA", "1.5 ", 4},
                      SecondaryCase{1, 1, "1.5 A", "1.5 ", 5}, SecondaryCase{1, 1, "10 us", "10 ", 8},
                      SecondaryCase{1, 1, "10 ms", "10 ", 9}, SecondaryCase{1, 1, "1.5 s", "1.5 ", 10},
                      SecondaryCase{2, 1, "overload\n", "overload", 0}, SecondaryCase{2, 1, "1.234", "1.234", 0},
                      SecondaryCase{2, 1, " 25.3 " + kCelsius + "\n", "25.3", 11},
                      SecondaryCase{2, 1, "25.3 " + kDegree + "C", "25.3", 11},
                      // Temp as the main function: its own units, then the white space trimmed.
                      SecondaryCase{2, 11, "77.5 " + kFahrenheit + "\n", "77.5", 12},
                      SecondaryCase{2, 11, "300.1 K\n", "300.1", 13}, SecondaryCase{2, 11, "25.0 C", "25.0", 11},
                      SecondaryCase{2, 1, "300.1 K", "300.1 ", 7},
                      // Class 3 knows only its upper-case "HZ" and nothing else, not even overload.
                      SecondaryCase{3, 2, "50.000 HZ\n", "50.000 ", 6}, SecondaryCase{3, 2, "1.0 V\n", "1.0 V\n", 0},
                      SecondaryCase{3, 2, "overload \n", "overload \n", 0}),
    [](const auto& info) {
        // Class and function are part of the name because the same reading may be listed under
        // several of them, as "300.1 K" is, and gtest needs each name to be unique.
        return "Class" + std::to_string(info.param.modelClass) + "_Function" + std::to_string(info.param.function) +
               "_" + test_support::CaseName(info.param.dualText);
    });

TEST(ParseSecondaryReading, ASecondParseFindsNoUnit) {
    ResetProcessStateForTest();
    DualText = "1.0001 V\n";
    EXPECT_EQ(ParseSecondaryReading(), 2);
    // The first call has already cut the "V" out of DualText, so the code is returned just once; a
    // caller that needs it later must keep it.
    EXPECT_EQ(ParseSecondaryReading(), 0);
    EXPECT_EQ(DualText, "1.0001 ");
}

TEST(UnitTables, EachCodeDrawsItsUnitText) {
    // The frame tests see only that some unit is drawn; these are the texts themselves.
    const std::vector<std::string> main = {"",         "mV",  "V",        "uA",        "mA",  "A",  kOhm, "k",
                                           "M" + kOhm, "nF",  "uF",       "mF",        "Hz",  "us", "ms", "s",
                                           kCelsius,   "KHz", "K" + kOhm, kFahrenheit, "dBm", "dB", "MHz"};
    // The loop goes one past each end of the table: -1, 0 and 23 must give an empty text. The
    // range check comes before main[code], which would otherwise be read out of bounds.
    for (int code = -1; code <= 23; ++code)
        EXPECT_EQ(acquire::UnitText(code), code >= 1 && code <= 22 ? main[code] : "") << code;
    // The position in this list is the secondary code, which must not be mixed with the main one:
    // 12 is Fahrenheit here but "Hz" above.
    const std::vector<std::string> secondary = {"",    "mV", "V",  "uA", "mA",     "A",         "Hz",
                                                "KHz", "us", "ms", "s",  kCelsius, kFahrenheit, "K"};
    for (int code = -1; code <= 14; ++code)
        EXPECT_EQ(acquire::SecondaryUnitText(code), code >= 1 && code <= 13 ? secondary[code] : "") << code;
}

TEST(SecondaryLabel, FollowsTheDualListOfTheFunctionAndClass) {
    using acquire::SecondaryLabel;
    // The outer position is the function code and the inner one is SecondaryIndex: full[2][3] is
    // "Freq", the fourth choice beside ACV. Functions with an empty list offer no secondary
    // reading.
    const std::vector<std::vector<std::string>> full = {{},
                                                        {"ACV", "DCI", "ACI"},
                                                        {"DCV", "DCI", "ACI", "Freq"},
                                                        {"DCV", "ACV", "ACI"},
                                                        {"DCV", "ACV", "DCI", "Freq"},
                                                        {"ACV", "ACI"},
                                                        {},
                                                        {},
                                                        {},
                                                        {},
                                                        {},
                                                        {}};
    for (int function = 0; function <= 11; ++function) {
        for (int index = -1; index <= 4; ++index) {
            // Also guards the subscript below. The size is cast to int so that -1 is compared as a
            // signed number.
            const bool listed = index >= 0 && index < static_cast<int>(full[function].size());
            for (int modelClass : {1, 2})
                EXPECT_EQ(SecondaryLabel(modelClass, function, index), listed ? full[function][index] : "")
                    << function << "/" << index;
            // On classes 3 and 4 only ACV (2) and ACI (4) have a secondary function, and "Freq"
            // sits at index 0. On classes 1 and 2 the same index means DCV for both, and "Freq" is
            // at 3, so an index has no meaning without its class.
            const bool freq = index == 0 && (function == 2 || function == 4);
            for (int modelClass : {3, 4})
                EXPECT_EQ(SecondaryLabel(modelClass, function, index), freq ? "Freq" : "") << function << "/" << index;
        }
    }
}

}  // namespace
