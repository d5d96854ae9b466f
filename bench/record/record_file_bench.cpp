// 10,000 record lines: the write-through file with its sync every 32 lines, against a
// buffered file flushed to the operating system every 32 lines (lost on a crash).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "record/file/exclusive_file.h"
#include "record/file/record_file.h"
#include "record/file/record_format.h"

namespace {

// Each benchmark writes the same sample line this many times to a fresh file, so the results
// differ only by how the lines reach the disk. Setting the item count to iterations times this
// number makes the reported rate lines per second.
constexpr int kLines = 10000;

std::string SampleLine() {
    std::vector<std::string> columns = EmptyRecordColumns(false);
    columns[0] = "-1.203400E-02";
    return BuildRecordLine("", "2024/03/05->14:07:09.042", columns);
}

// The process id keeps two runs at the same time from writing to one file.
std::string BenchPath() {
    return (std::filesystem::temp_directory_path() / ("record_bench_" + std::to_string(::getpid()) + ".temp")).string();
}

void BM_WriteThroughSyncEvery32(benchmark::State& state) {
    const std::string line = SampleLine();
    const std::string path = BenchPath();
    for (auto _ : state) {
        // The file is removed before each pass, so that every pass starts from an empty one
        // instead of adding to the last.
        std::filesystem::remove(path);
        OpenRecordFile(path);
        for (int i = 0; i < kLines; ++i) WriteRecordLine(line);
        CloseRecordFile();
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_WriteThroughSyncEvery32)->Unit(benchmark::kMillisecond);

// The same writes without the syncs: what the write-through alone costs.
void BM_WriteThroughNoSync(benchmark::State& state) {
    // Converted once, ahead of the timed loop, so the conversion is not part of the cost measured
    // here.
    const std::string line = ToFileText(SampleLine());
    const std::string path = BenchPath();
    for (auto _ : state) {
        std::filesystem::remove(path);
        const int fd = OpenExclusiveAppend(path);
        for (int i = 0; i < kLines; ++i) AppendAll(fd, line);
        ::close(fd);
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_WriteThroughNoSync)->Unit(benchmark::kMillisecond);

void BM_BufferedFlushEvery32(benchmark::State& state) {
    const std::string line = ToFileText(SampleLine());
    const std::string path = BenchPath();
    for (auto _ : state) {
        std::filesystem::remove(path);
        std::FILE* f = std::fopen(path.c_str(), "ab");
        // Counting from 1 puts each flush after a full group. With groups of 32, 10,000 lines make
        // 312 flushes, and the last 16 lines go out with fclose.
        for (int i = 1; i <= kLines; ++i) {
            std::fputs(line.c_str(), f);
            if (i % kRecordSyncEvery == 0) std::fflush(f);
        }
        std::fclose(f);
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BufferedFlushEvery32)->Unit(benchmark::kMillisecond);

}  // namespace
