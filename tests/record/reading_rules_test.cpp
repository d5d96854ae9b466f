// How a "MEAS?" reply becomes record columns.
#include <gtest/gtest.h>

#include <random>

#include "common/codes.h"
#include "record/file/record_format.h"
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
        // No control byte stays in a value: a CR LF end on any class, a LAN reply that
        // starts with its line feed or holds a tab (one inside becomes a space).
        {"1.5\r\n", false, link_kind::Visa, 2, false, {{"1.5", ""}}},
        {"1.5\r\n", false, link_kind::Visa, 1, true, {{"1,5", ""}}},
        {"1.2\r,3.4\r\n", true, link_kind::Visa, 1, false, {{"1.2", "3.4"}}},
        {"\n1.5\r\n2.5\n", false, link_kind::Lan, 2, false, {{"1.5  2.5", ""}}},
        {"1.2\t3", false, link_kind::Lan, 2, false, {{"1.2 3", ""}}},
        {"\t1.2,\x1b"
         "3.4\x7f",
         true,
         link_kind::Lan,
         2,
         false,
         {{"1.2", "3.4"}}},
        {"\r\n", false, link_kind::Lan, 2, false, std::nullopt},
        {"1.5", false, link_kind::Visa, 2, false, {{"", ""}}},  // no line end: an empty value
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

// Whatever bytes a reply holds, its record line keeps its shape: one line end, at the
// end, and one tab before each value column.
TEST(ReadingRules, AnyReplyMakesALineOfItsOwnColumns) {
    const char alphabet[] = "0123456789.-+E,, \r\n\t\x1b\x7f\x01V";
    std::mt19937 random(19);  // fixed: the same replies every run
    for (int i = 0; i < 20000; ++i) {
        std::string reply(random() % 24, ' ');
        for (char& c : reply) c = alphabet[random() % (sizeof alphabet - 1)];
        const bool dual = random() % 2 == 0;
        const int link = random() % 2 == 0 ? link_kind::Visa : link_kind::Lan;
        const int modelClass = 1 + static_cast<int>(random() % 4);
        const auto reading = NormaliseReading(reply, dual, link, modelClass, random() % 2 == 0);
        if (!reading) continue;
        const std::string line =
            BuildRecordLine("", "T", RecordColumns(*reading, dual ? Dcv : Freq, dual, "ACV", false));
        std::string shape;
        for (char c : line) {
            if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') shape += c;
        }
        EXPECT_EQ(shape, std::string(dual ? 9 : 10, '\t') + "\n") << testing::PrintToString(reply);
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
