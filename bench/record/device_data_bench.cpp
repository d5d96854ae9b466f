// Parsing the meter's stored records: a 2500-record reply, and ten times that, to show the
// parse is linear in the reply's length.
#include <benchmark/benchmark.h>

#include <string>

#include "record/device_data_parser.h"

namespace {

std::string ReplyOf(int records) {
    std::string reply = "start:" + std::to_string(records) + ",";
    for (int i = 0; i < records; ++i) {
        if (i % 7 == 0) reply += "DCV,9.9E+37,overload,";
        else reply += "DCV,-1.2034" + std::to_string(i % 10) + ",mV,";
    }
    return reply + "end\r\n";
}

void BM_ParseDeviceData(benchmark::State& state) {
    const std::string reply = ReplyOf(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(ParseDeviceData(reply));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(reply.size()));
}
BENCHMARK(BM_ParseDeviceData)->Arg(2500)->Arg(25000)->Unit(benchmark::kMicrosecond);

}  // namespace
