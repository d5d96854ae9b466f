// How fast the simulated meter answers: the meter alone, and one exchange over each
// transport, so its own cost can be told apart from the link's in other benchmarks.
#include <benchmark/benchmark.h>

#include <string>

#include "sim/simulator.h"
#include "tests/sim/sim_clients.h"

namespace {

void BM_ExecuteDisplayQuery(benchmark::State& state) {
    sim::Simulator sim;
    for (auto _ : state) benchmark::DoNotOptimize(sim.Execute("MEAS1:SHOW?"));
}
BENCHMARK(BM_ExecuteDisplayQuery);

void BM_LanExchange(benchmark::State& state) {
    sim::Simulator sim;
    sim_test::Endpoint lan = sim_test::ConnectTcp(sim.StartTcp(0));
    for (auto _ : state) benchmark::DoNotOptimize(sim_test::LanQuery(lan, "MEAS1:SHOW?/r/n"));
}
BENCHMARK(BM_LanExchange);

void BM_SerialExchange(benchmark::State& state) {
    sim::Simulator sim;
    sim_test::Endpoint tty = sim_test::OpenPty(sim.StartSerial());
    for (auto _ : state) benchmark::DoNotOptimize(sim_test::LineQuery(tty, "MEAS1:SHOW?"));
}
BENCHMARK(BM_SerialExchange);

// The long reply: the whole record memory over the LAN.
void BM_RecordMemoryOverLan(benchmark::State& state) {
    sim::Simulator sim;
    sim.SetRecordCount(static_cast<int>(state.range(0)));
    sim_test::Endpoint lan = sim_test::ConnectTcp(sim.StartTcp(0));
    std::size_t bytes = 0;
    for (auto _ : state) bytes += sim_test::LanQuery(lan, "INT:RECORD?", 5000).size();
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_RecordMemoryOverLan)->Arg(100)->Arg(3000);

}  // namespace
