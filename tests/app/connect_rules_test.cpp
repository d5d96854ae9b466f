#include "connect/connect_rules.h"

#include <gtest/gtest.h>

using namespace connect_rules;

TEST(ConnectRules, IdentityClassLooksAtTheLastThreeCharactersInTheOrder123) {
    struct Case {
        const char* reply;
        int highest;
        int expected;
    };
    const Case cases[] = {
        {"QVX,QVX7150,123456,1\n", 3, 1},
        {"QVX,QVX7140,123456,2\n", 3, 2},
        {"QVX,QVX5140,123456,3\n", 3, 3},
        {"QVX,QVX5140,123456,3\n", 2, 0},  // LAN: class 3 cannot arise
        {"QVX,QVX7150,111111,1", 2, 1},    // LAN: no line feed, the digit is last
        {"X,12", 3, 1},                    // ",12": both 1 and 2, 1 wins
        {"X,21\n", 3, 1},
        {"X,32\n", 3, 2},
        {"1,0,0,0\n", 3, 0},  // a 1 earlier in the reply does not count
        {"3", 3, 3},          // shorter than three characters: kept whole
        {"", 3, 0},
        {" ", 2, 0},  // what a failed LAN query yields
    };
    for (const Case& c : cases) EXPECT_EQ(IdentityClass(c.reply, c.highest), c.expected) << c.reply;
}

TEST(ConnectRules, SmallModelsAreNamedInTheOdnReply) {
    EXPECT_TRUE(IsSmallModel("QVX3250\n"));
    EXPECT_TRUE(IsSmallModel("Maker,QVX3050,V1\n"));
    EXPECT_FALSE(IsSmallModel("qvx3250\n"));  // case-sensitive
    EXPECT_FALSE(IsSmallModel("QVX7150\n"));
    EXPECT_FALSE(IsSmallModel(""));
}

TEST(ConnectRules, DualCheckNeedsTheCommaAtFiveAndThreeCharactersBeforeTheLineFeed) {
    struct Case {
        const char* reply;
        int expected;
    };
    const Case cases[] = {
        {"1.2345,6.789\n", 1},
        {"12345,678\n", 1},       // comma at 5, three characters after it
        {"12345,67\n", 0},        // only two after the comma
        {"1234,5678\n", 0},       // comma at 4
        {"1.2345E+00\n", 0},      // no comma
        {"1.2345,6.789", 0},      // no line feed (every LAN reply)
        {"1.2345\n,6.789\n", 0},  // the comma is past the first line
        {"", 0},
        {"\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DualCheck(c.reply), c.expected) << c.reply;
}

TEST(ConnectRules, SecondaryFunctionTestsTheAcNamesFirst) {
    struct Case {
        const char* reply;
        int expected;
    };
    const Case cases[] = {
        {"\"VOLT AC\"\n", 2}, {"\"VOLT\"\n", 1}, {"\"CURR AC\"\n", 4}, {"\"CURR\"\n", 3}, {"\"FREQ\"\n", 5},
        {"\"RES\"\n", 7},     {"", 7},           {"volt", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(SecondaryFunctionFrom(c.reply, 7), c.expected) << c.reply;
}

TEST(ConnectRules, UsbEntryIsTheSerialNumberMarkedByTheIdentity) {
    struct Case {
        const char* resource;
        const char* identity;
        const char* expected;
    };
    const Case cases[] = {
        {"USB0::0x1A2B::0x3C4D::SIM0001::INSTR", "QVX,QVX7150,SIM0001,1\n", "SIM0001(DMM)"},
        {"USB0::0x1A2B::0x3C4D::SIM0001::INSTR", "QVX,QVX5140,SIM0001,3\n", "SIM0001(DMM)"},
        {"USB0::0x1A2B::0x3C4D::SIM0001::INSTR", "Other,Scope,1.0\n", "SIM0001"},
        {"USB0::0x1A2B::0x3C4D::SIM0001::INSTR", ",4\n", "SIM0001"},
        {"USB0::0x1A2B::0x3C4D::SIM0001::INSTR", "", "SIM0001"},
        {"USB0::0x1A2B::0x3C4D::SIM0001", ",1\n", "(DMM)"},  // no "::" after the serial
        {"USB0::0x1A2B::0x3C4D::", ",2\n", "(DMM)"},         // exactly 22 characters
        {"USB0::0x1::0x2::SN::INSTR", "", ""},               // short ids: the prefix overruns
        {" ", "", ""},                                       // entry of an empty scan
    };
    for (const Case& c : cases) EXPECT_EQ(UsbEntryText(c.resource, c.identity), c.expected) << c.resource;
}

TEST(ConnectRules, ComEntryRenamesAsrlAndIsMarkedOnlyByAClass3Identity) {
    EXPECT_EQ(ComEntryText("ASRL3::INSTR", ""), "COM3");
    EXPECT_EQ(ComEntryText("ASRL/dev/ttyUSB0::INSTR", ""), "COM/dev/ttyUSB0");
    EXPECT_EQ(ComEntryText("ASRL/dev/pts/4::INSTR", "X,3\n"), "COM/dev/pts/4(DMM)");
    EXPECT_EQ(ComEntryText("ASRL/dev/pts/4::INSTR", "X,1\n"), "COM/dev/pts/4");
    EXPECT_EQ(ComEntryText("ASRL1", ""), "COM1");
}
