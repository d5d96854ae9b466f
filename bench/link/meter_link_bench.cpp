// The cost of the meter link and its wire trace. One query with the simulated meter over
// the USB fixture and a pseudo-terminal, three ways: the VISA primitive called directly,
// through the meter link with the trace off, and with the trace on. Then the same three
// around a primitive that does nothing, so the link's own cost is not lost in the exchange.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "bench_meter.h"
#include "link/meter_link.h"
#include "link/wire_trace.h"

namespace {

using link_bench::Meter;

const std::string kCommand = "MEAS1:SHOW?";

enum class Path { Direct, TraceOff, TraceOn };

// Traces into a file of the meter's directory while it lives, when asked to.
class TraceWhile {
public:
    TraceWhile(bool on, const std::string& dir) {
        if (on) SetWireTraceFile(dir + "/bench.trace");
    }
    ~TraceWhile() { SetWireTraceFile(""); }
    TraceWhile(const TraceWhile&) = delete;
    TraceWhile& operator=(const TraceWhile&) = delete;
};

void QueryOn(benchmark::State& state, bool serial, Path path) {
    Meter meter(serial);
    if (!meter.Connect()) {
        state.SkipWithError("could not connect to the simulator");
        return;
    }
    const MeterLink& link = *MeterLinkFor(link_kind::Visa);
    TraceWhile trace(path == Path::TraceOn, meter.tempDir);
    for (auto _ : state) {
        std::string reply = path == Path::Direct ? VisaQuery(kCommand) : link.Query(kCommand);
        if (reply.empty()) state.SkipWithError("no reply");
        benchmark::DoNotOptimize(reply);
    }
}

[[gnu::noinline]] std::string FixedReply(const std::string&) { return "+1.23456E+00\n"; }

const MeterLink kFixedLink{link_kind::Visa,
                           {
                               .open = [] {},
                               .write = [](const std::string&, int) {},
                               .query = FixedReply,
                               .queryLong = nullptr,
                               .name = [] { return "BENCH"; },
                               .wireBytes = nullptr,
                           }};

void FixedQuery(benchmark::State& state, Path path) {
    char tmpl[] = "/tmp/link_bench_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    {
        TraceWhile trace(path == Path::TraceOn, dir);
        for (auto _ : state) {
            std::string reply = path == Path::Direct ? FixedReply(kCommand) : kFixedLink.Query(kCommand);
            benchmark::DoNotOptimize(reply);
        }
    }
    unlink((dir + "/bench.trace").c_str());
    rmdir(dir.c_str());
}

void BM_Usb_Direct(benchmark::State& s) { QueryOn(s, false, Path::Direct); }
void BM_Usb_LinkTraceOff(benchmark::State& s) { QueryOn(s, false, Path::TraceOff); }
void BM_Usb_LinkTraceOn(benchmark::State& s) { QueryOn(s, false, Path::TraceOn); }
void BM_Serial_Direct(benchmark::State& s) { QueryOn(s, true, Path::Direct); }
void BM_Serial_LinkTraceOff(benchmark::State& s) { QueryOn(s, true, Path::TraceOff); }
void BM_Serial_LinkTraceOn(benchmark::State& s) { QueryOn(s, true, Path::TraceOn); }
void BM_Fixed_Direct(benchmark::State& s) { FixedQuery(s, Path::Direct); }
void BM_Fixed_LinkTraceOff(benchmark::State& s) { FixedQuery(s, Path::TraceOff); }
void BM_Fixed_LinkTraceOn(benchmark::State& s) { FixedQuery(s, Path::TraceOn); }

BENCHMARK(BM_Usb_Direct)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Usb_LinkTraceOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Usb_LinkTraceOn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Serial_Direct)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Serial_LinkTraceOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Serial_LinkTraceOn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fixed_Direct);
BENCHMARK(BM_Fixed_LinkTraceOff);
BENCHMARK(BM_Fixed_LinkTraceOn);

}  // namespace
