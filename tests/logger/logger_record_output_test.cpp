// The record file of --out is the one the window's default recording writes: Res with the
// ohm sign written "ohm", files spanning the default recording's eight hours. Driven in
// the process with the record files' clock moved on, since a span takes hours.
#include <gtest/gtest.h>

#include "common/codes.h"
#include "logger/reading_output.h"
#include "logger_fixture.h"
#include "record/file/record_clock.h"

namespace {

using namespace logger_test;

constexpr std::int64_t kHour = 3600;

TEST(LoggerRecordOutput, WritesOhmAndSpansEightHoursAsTheDefaultRecording) {
    LoggerFixture logger;
    std::int64_t seconds = 1'000'000'000;
    SetRecordClock([&] {
        platform::LocalTime local;
        local.year = 2026;
        local.month = 12;
        local.day = 30;
        local.hour = static_cast<int>((seconds / kHour) % 24);
        return RecordTime{seconds, local};
    });
    LoggerOptions options;
    options.format = LoggerFormat::Record;
    options.outPath = logger.Path("run.xls");
    options.intervalMs = 300;  // the window's configured recording would span 4 hours at this interval
    const std::unique_ptr<ReadingOutput> output = MakeRecordOutput(options);
    const ReadingContext res{.dual = false,
                             .linkKind = link_kind::Visa,
                             .modelClass = model_class::Class1,
                             .function = function_code::Res,
                             .secondaryName = "",
                             .time = ""};

    ASSERT_TRUE(output->Take("1.234\xA6\xB8\n", res));  // a meter whose reply carries the ohm sign
    const std::vector<std::string> lines = CompleteLines(child_process::ReadFile(logger.Path("run.temp")));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(SingleLinePattern(6, "1.234ohm")))) << lines[1];

    seconds += 4 * kHour + 1;
    ASSERT_TRUE(output->Take("1.235\n", res));
    EXPECT_TRUE(logger.Files(R"(run\d{10}\.xls)").empty()) << "the file was finished before its eight hours";
    seconds += 4 * kHour;
    ASSERT_TRUE(output->Take("1.236\n", res));
    EXPECT_EQ(logger.Files(R"(run\d{10}\.xls)").size(), 1u);
    seconds += kHour;  // the final name of another clock hour
    EXPECT_EQ(output->Finish(), 0);
    EXPECT_EQ(logger.Files(R"(run\d{10}\.xls)").size(), 2u);
    SetRecordClock({});
}

}  // namespace
