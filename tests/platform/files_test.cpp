/*
 * Checks a rename that refuses to overwrite, and the fields and formatting of local time. The move
 * tests work on real files in a fresh directory each. They compare the returned error number, 0
 * for success, and mostly also what is left on disk.
 */
#include "platform/files.h"
#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Owns a new directory and deletes it with its contents at the end of the scope, so tests can
// reuse file names.
struct TempDir {
    fs::path path;
    TempDir() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/multavi-files-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};

// The temporary stream closes at the end of the statement, so the data is written before the next
// step reads or moves the file.
void Write(const fs::path& p, const std::string& s) { std::ofstream(p) << s; }
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(MoveFileNoReplace, RenamesToAFreeName) {
    TempDir d;
    Write(d.path / "a.temp", "data");
    EXPECT_EQ(platform::MoveFileNoReplace((d.path / "a.temp").string(), (d.path / "a.xls").string()), 0);
    EXPECT_FALSE(fs::exists(d.path / "a.temp"));
    EXPECT_EQ(Read(d.path / "a.xls"), "data");
}

TEST(MoveFileNoReplace, AnExistingTargetFailsAndBothFilesStay) {
    TempDir d;
    Write(d.path / "a.temp", "new");
    Write(d.path / "a.xls", "old");
    EXPECT_EQ(platform::MoveFileNoReplace((d.path / "a.temp").string(), (d.path / "a.xls").string()), EEXIST);
    EXPECT_EQ(Read(d.path / "a.temp"), "new");
    EXPECT_EQ(Read(d.path / "a.xls"), "old");
}

TEST(MoveFileNoReplace, AMissingSourceReportsItsErrorNumber) {
    TempDir d;
    EXPECT_EQ(platform::MoveFileNoReplace((d.path / "none").string(), (d.path / "x").string()), ENOENT);
}

TEST(LocalTime, FieldsAreInRangeAndFormat) {
    const auto t = platform::GetLocalTime();
    EXPECT_GE(t.year, 2024);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_LT(t.millisecond, 1000);
    // The last field, 8, is the millisecond, which this format leaves out; single digits come out
    // padded with a zero.
    platform::LocalTime fixed{2026, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(platform::FormatLocalTime(fixed, "%Y-%m-%d %H:%M:%S"), "2026-03-04 05:06:07");
}
