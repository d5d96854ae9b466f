// The program ends with its pollers still running: buffered output is flushed and no
// static destructor runs under the live threads.
#include "app/application.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/threads.h"

namespace {

// The stream is allocated with new and not deleted, so its buffered line reaches the file only if
// the registered FlushRecord() runs.
std::ofstream* g_record = nullptr;
void FlushRecord() { g_record->flush(); }

// A static whose destructor leaves a mark once the child has armed it.
std::string g_destructorMark;
// In the parent process the mark stays empty, so this destructor writes nothing there. The string
// is defined before g_static and thus destroyed after it, which keeps it readable here.
struct Static {
    ~Static() {
        if (!g_destructorMark.empty()) std::ofstream(g_destructorMark) << "ran";
    }
} g_static;

}  // namespace

TEST(EndProcess, FlushesRegisteredAndStdioBuffersAndSkipsStaticDestructors) {
    const std::string dir = ::testing::TempDir();
    const std::string stdioPath = dir + "end_process_stdio.txt";
    const std::string streamPath = dir + "end_process_stream.txt";
    // The child appends to these files, so lines left by an earlier run would spoil the
    // comparison.
    std::remove(stdioPath.c_str());
    std::remove(streamPath.c_str());
    const std::string markPath = dir + "end_process_mark.txt";
    std::remove(markPath.c_str());
    // The block runs in a child process, so the endless threads and the armed mark do not touch
    // the parent. It neither flushes nor closes either file itself; the parent then reads what
    // reached the disk.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 3; ++i) {
                platform::StartThread([] {
                    for (;;) platform::Sleep(1);
                });
            }
            g_destructorMark = markPath;
            std::FILE* f = std::fopen(stdioPath.c_str(), "a");
            std::fputs("line in a stdio buffer\n", f);
            g_record = new std::ofstream(streamPath, std::ios::app);
            *g_record << "line in a stream buffer\n";
            std::at_quick_exit(FlushRecord);
            EndProcess(0);
        },
        ::testing::ExitedWithCode(0), "");
    // A missing file reads as an empty string, which fails the comparisons below.
    auto read = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(stdioPath), "line in a stdio buffer\n");
    EXPECT_EQ(read(streamPath), "line in a stream buffer\n");
    EXPECT_FALSE(std::ifstream(markPath).good());
}
