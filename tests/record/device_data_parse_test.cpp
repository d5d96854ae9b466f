// The parser of the meter's stored records.
#include <gtest/gtest.h>

#include "record/device_data_parser.h"

namespace {

// Frames the records as the meter does. Each record must bring its own trailing comma: Reply(1,
// "RES,,open,") gives "start:1,RES,,open,end" and the line end.
std::string Reply(int n, const std::string& records) {
    return "start:" + std::to_string(n) + "," + records + "end\r\n";
}

TEST(DeviceDataParse, RecordsAndTheirLines) {
    // The valid flag speaks for the frame alone: a negative or absent count inside a good frame is
    // still valid, with no records. A broken frame expects a count of 0 and no lines as well.
    struct Case {
        std::string reply;
        bool valid;
        int count;
        std::string lines;
    } cases[] = {
        {Reply(0, ""), true, 0, ""},
        {Reply(2, "DCV,1.234,mV,DCV,9.9,overload,"), true, 2, "1\tDCV\t1.234mV\n2\tDCV\toverload\n"},
        {Reply(1, "RES,,open,"), true, 1, "1\tRES\topen\n"},
        {Reply(1, "RES,5,OPEN,"), true, 1, "1\tRES\t5OPEN\n"},  // exactly "open" only
        // More announced than present: empty fields up to N.
        {Reply(3, "ACV,2.5,V,"), true, 3, "1\tACV\t2.5V\n2\t\t\n3\t\t\n"},
        // Fewer announced than present: only N lines.
        {Reply(1, "ACV,2.5,V,DCV,1,V,"), true, 1, "1\tACV\t2.5V\n"},
        // Not framed: no records.
        {"start:1,DCV,1,V,end\n", false, 0, ""},
        {"strt:1,DCV,1,V,end\r\n", false, 0, ""},
        {"1,DCV,1,V,end\r\n", false, 0, ""},
        {"", false, 0, ""},
        {"xstart:1,DCV,1,V,end\r\n", false, 0, ""},
        {Reply(-4, "DCV,1,V,"), true, 0, ""},
        {"start:,end\r\n", true, 0, ""},
    };
    for (const Case& c : cases) {
        const DeviceData d = ParseDeviceData(c.reply);
        EXPECT_EQ(d.valid, c.valid) << c.reply;
        EXPECT_EQ(d.count, c.count) << c.reply;
        EXPECT_EQ(d.lines, c.lines) << c.reply;
    }
}

TEST(DeviceDataParse, ACorruptCountIsBounded) {
    const DeviceData d = ParseDeviceData(Reply(2000000000, "DCV,1,V,"));
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.count, kMaxDeviceRecords);
    // The limit applies to the announced count, not to the data present, so record 2 still gets a
    // numbered line with empty fields.
    EXPECT_EQ(d.lines.substr(0, 10), "1\tDCV\t1V\n2");
    // This number does not fit in 64 bits, so it must end at the limit and not wrap round or fail.
    const DeviceData huge = ParseDeviceData("start:99999999999999999999999999,end\r\n");
    EXPECT_EQ(huge.count, kMaxDeviceRecords);
    // An empty record takes its number, two tabs and a newline, well under 20 characters.
    EXPECT_LT(huge.lines.size(), 20u * kMaxDeviceRecords);
}

TEST(DeviceDataParse, NumbersEveryRecord) {
    std::string records;
    // Values count from 0 and line numbers from 1, so record 2500 carries the value 2499.
    for (int i = 0; i < 2500; ++i) records += "DCV," + std::to_string(i) + ",V,";
    const DeviceData d = ParseDeviceData(Reply(2500, records));
    EXPECT_EQ(d.count, 2500);
    const std::string last = "2500\tDCV\t2499V\n";
    ASSERT_GE(d.lines.size(), last.size());
    EXPECT_EQ(d.lines.substr(d.lines.size() - last.size()), last);
}

}  // namespace
