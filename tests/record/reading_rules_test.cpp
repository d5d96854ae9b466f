// How a "MEAS?" reply becomes record columns.
#include <gtest/gtest.h>

#include "common/codes.h"
#include "record/reading_rules.h"

namespace {

using namespace function_code;

TEST(ReadingRules, Normalisation) {
    struct Case {
        std::string reply;
        bool dual;
        int link;
        int modelClass;
        bool comma;
        std::optional<std::pair<std::string, std::string>> want;
    } cases[] = {
        {"-1.203400E-02\n", false, link_kind::Visa, 2, false, {{"-1.203400E-02", ""}}},
        {"-1.203400E-02\n", false, link_kind::Visa, 2, true, {{"-1,203400E-02", ""}}},
        {"1.5\r\n", false, link_kind::Visa, 3, false, {{"1.5", ""}}},
        {"1.5\r\n", false, link_kind::Visa, 2, false, {{"1.5\r", ""}}},  // only class 3 drops the CR
        {"1.5", false, link_kind::Visa, 2, false, {{"", ""}}},           // no line end: an empty value
        {" \r\n", false, link_kind::Visa, 2, false, std::nullopt},
        {"", false, link_kind::Visa, 2, false, std::nullopt},
        {"1.5", false, link_kind::Lan, 2, true, {{"1.5", ""}}},  // no comma over LAN
        // A failed LAN query gives " ": no reading, as an empty VISA reply.
        {" ", false, link_kind::Lan, 2, false, std::nullopt},
        {"", false, link_kind::Lan, 2, false, std::nullopt},
        {" ", true, link_kind::Lan, 2, false, std::nullopt},
        {"12.3 mV\n", false, link_kind::Visa, 2, false, {{"--", ""}}},
        {"1.2,3.4\n", true, link_kind::Visa, 2, true, {{"1,2", "3.4"}}},  // comma in the primary only
        {"1.2,3.4\r\n", true, link_kind::Visa, 3, false, {{"1.2", "3.4"}}},
        {"1.2,3.4", true, link_kind::Lan, 2, true, {{"1.2", "3.4"}}},
        {"1.2,3 Hz\n", true, link_kind::Visa, 2, false, {{"--", "--"}}},  // either rejected: both
        {"1.2\n", true, link_kind::Visa, 2, false, {{"1.2", ""}}},
    };
    for (const Case& c : cases) {
        const auto got = NormaliseReading(c.reply, c.dual, c.link, c.modelClass, c.comma);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.reply;
        if (!got) continue;
        EXPECT_EQ(got->primary, c.want->first) << c.reply;
        EXPECT_EQ(got->secondary, c.want->second) << c.reply;
    }
}

TEST(ReadingRules, RejectionMarks) {
    for (const char* v : {"1V", "A", "$", "1M", "F", "Hz", "1s", "#", "&", "dB", "K", "!>"})
        EXPECT_TRUE(IsRejectedValue(v)) << v;
    for (const char* v : {"-1.203400E-02", "9.900000E+37", "1,5", "", "h", "k", "m"})
        EXPECT_FALSE(IsRejectedValue(v)) << v;
}

TEST(ReadingRules, Columns) {
    const std::vector<std::string> res = RecordColumns({"1.2\xA6\xB8", ""}, Res, false, "", true);
    EXPECT_EQ(res[6], "1.2ohm");
    EXPECT_EQ(RecordColumns({"1.2\xA6\xB8", ""}, Res, false, "", false)[6], "1.2\xA6\xB8");
    EXPECT_EQ(RecordColumns({"1", ""}, Diode, false, "", false)[9], "1");
    const auto cont = RecordColumns({"1", ""}, Cont, false, "", false);
    EXPECT_EQ(cont, std::vector<std::string>(10, "--"));
    const auto dual = RecordColumns({"1", "2"}, Dcv, true, "Freq", false);
    EXPECT_EQ(dual, (std::vector<std::string>{"1", "--", "--", "--", "2", "--", "--", "--", "--"}));
    EXPECT_EQ(RecordColumns({"1", "2"}, Dcv, true, "DCV", false)[0], "2");  // the secondary wins
    EXPECT_EQ(RecordColumns({"1", "2"}, Dcv, true, "OFF", false)[0], "1");
    EXPECT_EQ(RecordColumns({"1", "2"}, Diode, true, "ACV", false),
              (std::vector<std::string>{"--", "2", "--", "--", "--", "--", "--", "--", "--"}));
}

TEST(ReadingRules, RotationSpan) {
    const std::pair<int, int> cases[] = {{0, 8},   {71, 8},  {72, 1},  {300, 4}, {359, 4},    {360, 5},
                                         {432, 6}, {504, 7}, {575, 7}, {576, 8}, {100000, 8}, {2147483647, 8}};
    for (const auto& [ms, hours] : cases) EXPECT_EQ(RotationSpanHours(ms), hours) << ms;
}

}  // namespace
