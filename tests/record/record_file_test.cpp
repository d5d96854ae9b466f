// The record file layer: names, time stamps, lines, and the file itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/codes.h"
#include "full_device.h"
#include "planted_link.h"
#include "record/file/record_clock.h"
#include "record/file/record_file.h"
#include "record/file/record_format.h"
#include "record/file/record_names.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

platform::LocalTime At(int y, int mo, int d, int h, int mi, int s, int ms) {
    platform::LocalTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    t.millisecond = ms;
    return t;
}

class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "record_file_XXXXXX";
        dir = mkdtemp(pattern.data());
    }
    void TearDown() override {
        CloseRecordFile();
        SetRecordClock({});
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST(RecordNames, WorkingAndFinalNames) {
    struct Case {
        const char* chosen;
        const char* working;
        const char* final;
    } cases[] = {
        {"/data/run1.temp", "/data/run1.temp.temp", "/data/run12024030514.xls"},
        {"/data/run1.xls", "/data/run1.temp", "/data/run12024030514.xls"},
        {"/data/run1.xls.bak", "/data/run1.temp", "/data/run12024030514.xls"},  // cut at the first ".xls"
        // Only the file name is cut: the folders stay the ones chosen.
        {"/a.xls/run1", "/a.xls/run1.temp", "/a.xls/run12024030514.xls"},
        {"/home/u/oven.temperature/drift.xls", "/home/u/oven.temperature/drift.temp",
         "/home/u/oven.temperature/drift2024030514.xls"},
        {"/d.xls.temp/x.temp/run.xls", "/d.xls.temp/x.temp/run.temp", "/d.xls.temp/x.temp/run2024030514.xls"},
        {"relative.temp", "relative.temp.temp", "relative2024030514.xls"},
        {"/data/plain", "/data/plain.temp", "/data/plain2024030514.xls"},
    };
    const platform::LocalTime t = At(2024, 3, 5, 14, 30, 0, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(WorkingRecordPath(c.chosen), c.working) << c.chosen;
        EXPECT_EQ(FinalRecordName(c.working, t), c.final) << c.chosen;
    }
    // Taken by an earlier recording of the same hour: the numbered names tried in turn.
    EXPECT_EQ(NumberedRecordName("/d.xls/run2024030514.xls", 1), "/d.xls/run2024030514.xls");
    EXPECT_EQ(NumberedRecordName("/d.xls/run2024030514.xls", 2), "/d.xls/run2024030514-2.xls");
    EXPECT_EQ(NumberedRecordName("/d/run2024030514.xls", kMostRecordNames), "/d/run2024030514-99.xls");
    // Hours 0 to 23, two digits each field.
    EXPECT_EQ(FinalRecordName("/x.temp", At(2025, 12, 31, 0, 59, 59, 999)), "/x2025123100.xls");
}

TEST(RecordNames, TimestampTakesTheRecordClock) {
    EXPECT_EQ(FormatRecordTimestamp(At(2024, 3, 5, 14, 7, 9, 42)), "2024/03/05->14:07:09.042");
    EXPECT_EQ(FormatRecordTimestamp(At(2024, 12, 31, 23, 59, 59, 999)), "2024/12/31->23:59:59.999");
    SetRecordClock([] { return RecordTime{0, At(2001, 2, 3, 4, 5, 6, 7)}; });
    EXPECT_EQ(RecordTimestamp(), "2001/02/03->04:05:06.007");
    SetRecordClock({});
    EXPECT_NE(RecordTimestamp(), "2001/02/03->04:05:06.007");
}

TEST(RecordFormat, HeadersAndColumns) {
    EXPECT_EQ(RecordHeader(false),
              "Date/Time\tDCV(V)\tACV(V)\tDCI(A)\tACI(A)\tFreq(Hz)\tPeriod(s)\tRes(ohm)\tCap(F)\tTemp(K)\tDiode(V)\n");
    EXPECT_EQ(RecordHeader(true),
              "Date/Time\tDCV(V)\tACV(V)\tDCI(A)\tACI(A)\tFreq(Hz)\tPeriod(s)\tRes(ohm)\tCap(F)\tTemp(K)\n");
    using namespace function_code;
    const int single[] = {0, 1, 2, 3, 4, 5, 6, -1, 9, 7, 8};  // Dcv .. Temp
    const int dual[] = {0, 1, 2, 3, 4, 5, 6, -1, -1, 7, 8};
    for (int f = Dcv; f <= Temp; ++f) {
        EXPECT_EQ(RecordColumnOf(f, false), single[f - 1]) << f;
        EXPECT_EQ(RecordColumnOf(f, true), dual[f - 1]) << f;
    }
    EXPECT_EQ(RecordColumnOf(None, false), -1);
    EXPECT_EQ(RecordColumnOfName("Freq"), 4);
    EXPECT_EQ(RecordColumnOfName("DCV"), 0);
    EXPECT_EQ(RecordColumnOfName("Period"), -1);
    EXPECT_EQ(RecordColumnOfName("freq"), -1);
    std::vector<std::string> cols = EmptyRecordColumns(true);
    EXPECT_TRUE(AllColumnsEmpty(cols));
    cols[4] = "1.5";
    EXPECT_FALSE(AllColumnsEmpty(cols));
    EXPECT_EQ(BuildRecordLine(" ", "T", cols), " T\t--\t--\t--\t--\t1.5\t--\t--\t--\t--\n");
}

TEST_F(RecordFileTest, AppendsWithCrLfAndKeepsTheOpenFile) {
    const std::string path = (dir / "run.temp").string();
    fs::path stale = dir / "old.temp";
    std::ofstream(stale) << "old line\r\n";

    ASSERT_EQ(OpenRecordFile(path), 1);
    EXPECT_EQ(RecordFileLength(), 0);
    EXPECT_EQ(WriteRecordLine("a\tb\n"), 0);
    // The same path again keeps the file: no close, the line count goes on.
    ASSERT_EQ(OpenRecordFile(path), 1);
    EXPECT_EQ(RecordFileLines, 1);
    EXPECT_EQ(WriteRecordLine("c\n"), 0);
    EXPECT_EQ(Slurp(path), "a\tb\r\nc\r\n");  // reached the file before any close
    EXPECT_EQ(RecordFileLength(), 8);

    // Another path closes this one; an existing file is appended to, never truncated.
    ASSERT_EQ(OpenRecordFile(stale.string()), 1);
    EXPECT_EQ(RecordFileOpenPath, stale.string());
    EXPECT_EQ(RecordFileLines, 0);
    EXPECT_EQ(RecordFileLength(), 10);
    EXPECT_EQ(WriteRecordLine("new\n"), 0);
    CloseRecordFile();
    EXPECT_EQ(RecordFileOpen, 0);
    EXPECT_EQ(RecordFileOpenPath, "");
    EXPECT_EQ(Slurp(stale), "old line\r\nnew\r\n");
    EXPECT_EQ(Slurp(path), "a\tb\r\nc\r\n");
    EXPECT_NE(WriteRecordLine("nowhere\n"), 0);
}

TEST_F(RecordFileTest, ALineCutShortByACrashIsEndedBeforeTheNextRecording) {
    const fs::path path = dir / "crashed.temp";
    std::ofstream(path, std::ios::binary) << "whole\r\ncut sh";
    ASSERT_EQ(OpenRecordFile(path.string()), 1);
    EXPECT_EQ(WriteRecordLine("next\n"), 0);
    CloseRecordFile();
    EXPECT_EQ(Slurp(path), "whole\r\ncut sh\r\nnext\r\n");
}

TEST_F(RecordFileTest, OpenFailsWithoutPathFolderOrLock) {
    EXPECT_EQ(OpenRecordFile(""), 0);
    EXPECT_EQ(OpenRecordFile((dir / "missing" / "run.temp").string()), 0);
    EXPECT_EQ(RecordFileOpen, 0);

    // Held by another opener (a lock of another open file description).
    const std::string path = (dir / "held.temp").string();
    const int other = ::open(path.c_str(), O_WRONLY | O_CREAT, 0666);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    EXPECT_EQ(OpenRecordFile(path), 0);
    ::close(other);
    EXPECT_EQ(OpenRecordFile(path), 1);
    // And while this layer holds it, nobody else gets the lock.
    const int again = ::open(path.c_str(), O_WRONLY);
    EXPECT_NE(::flock(again, LOCK_EX | LOCK_NB), 0);
    ::close(again);
}

// In a shared folder another user can plant a link, or a file of their own, under the
// working name before the recording starts: neither is ever written.
TEST_F(RecordFileTest, ALinkOrAnotherUsersFileUnderTheNameIsRefused) {
    fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit);
    const fs::path planted = dir / "run.temp";
    const fs::path victim = PlantLinkToVictim(dir, planted.filename());
    EXPECT_EQ(OpenRecordFile(planted.string()), 0);
    EXPECT_EQ(errno, ELOOP);
    fs::remove(planted);
    // A link to a name that does not exist yet is not followed to create it either.
    fs::create_symlink(dir / "new-victim", planted);
    EXPECT_EQ(OpenRecordFile(planted.string()), 0);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_FALSE(fs::exists(dir / "new-victim"));
    EXPECT_EQ(RecordFileOpen, 0);
    EXPECT_EQ(Slurp(victim), "mine\n");
    fs::remove(planted);

    if (::geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
    std::ofstream(planted, std::ios::binary) << "theirs\r\n";
    ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);  // nobody
    EXPECT_EQ(OpenRecordFile(planted.string()), 0);
    EXPECT_EQ(errno, EPERM);
    EXPECT_EQ(Slurp(planted), "theirs\r\n");
    // Nor is it renamed as if it were the recording.
    int err = 0;
    EXPECT_EQ(MoveFileRetry(planted.string(), (dir / "run.xls").string(), 0, 1, &err), 0);
    EXPECT_EQ(err, EPERM);
    // One's own working file is appended to, as always.
    ASSERT_EQ(::chown(planted.c_str(), ::geteuid(), ::getegid()), 0);
    ASSERT_EQ(OpenRecordFile(planted.string()), 1);
    EXPECT_EQ(WriteRecordLine("next\n"), 0);
    EXPECT_EQ(Slurp(planted), "theirs\r\nnext\r\n");
}

TEST_F(RecordFileTest, FailedWriteLeavesNoPartOfTheLine) {
    // A full device refuses every byte: the error comes back and the file stays open.
    ASSERT_EQ(OpenRecordFile(FullDevice(dir)), 1);
    EXPECT_EQ(WriteRecordLine("x\n"), ENOSPC);
    EXPECT_EQ(RecordFileOpen, 1);
    EXPECT_EQ(RecordFileLines, 1);
}

TEST_F(RecordFileTest, MoveFileRetryNeverReplaces) {
    const fs::path from = dir / "a.temp";
    const fs::path to = dir / "a.xls";
    std::ofstream(from) << "A";
    std::ofstream(to) << "B";
    int err = 0;
    EXPECT_EQ(MoveFileRetry(from.string(), to.string(), 2, 1, &err), 0);
    EXPECT_EQ(err, EEXIST);
    EXPECT_EQ(Slurp(to), "B");
    EXPECT_EQ(Slurp(from), "A");
    fs::remove(to);
    EXPECT_EQ(MoveFileRetry(from.string(), to.string(), kRenameRetries, kRenamePauseMs, &err), 1);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(Slurp(to), "A");
    EXPECT_FALSE(fs::exists(from));
    // A missing working file (nothing was recorded) fails with its own error.
    EXPECT_EQ(MoveFileRetry(from.string(), (dir / "b.xls").string(), 0, 1, &err), 0);
    EXPECT_EQ(err, ENOENT);
    // Only a regular file moves: a device (the user typed /dev/full), a link or a folder stays.
    const fs::path link = dir / "full-disk";
    fs::create_symlink("/dev/full", link);
    for (const fs::path& p : {fs::path("/dev/full"), link, dir}) {
        EXPECT_EQ(MoveFileRetry(p.string(), (dir / "c.xls").string(), 0, 1, &err), 0) << p;
        EXPECT_EQ(err, EPERM) << p;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(dir / "c.xls"));
}

}  // namespace
