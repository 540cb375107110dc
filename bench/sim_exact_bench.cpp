// korvane-sim --exact: reading the lottery off the rules and solving the chain.
#include <benchmark/benchmark.h>

#include "bench/goal.h"
#include "tools/sim/exact/exact.h"
#include "tools/sim/exact/figures.h"

namespace {

using namespace korvane::sim;

// What --exact does for the whole table.
void BM_ExactAllSettings(benchmark::State& state) {
    for (auto _ : state)
        for (int s = 0; s < 7; ++s) benchmark::DoNotOptimize(exact_figures(s));
}
BENCHMARK(BM_ExactAllSettings)->Unit(benchmark::kMillisecond);

// The goal: the whole exact table in under a second of processor time.
void BM_Goal_ExactAllSettings(benchmark::State& state) {
    for (auto _ : state) {
        const double s = bench::time_job(
                             [] {
                                 for (int k = 0; k < 7; ++k) benchmark::DoNotOptimize(exact_figures(k));
                             },
                             5) /
                         1e9;
        state.counters["seconds"] = s;
        bench::report_goal("korvane-sim --exact, all 7 settings, s", s, 1.0);
    }
}
BENCHMARK(BM_Goal_ExactAllSettings)->Iterations(1)->Unit(benchmark::kMillisecond);

// The two halves for one setting: playing single lotteries, then the linear algebra.
void BM_ReadLottery(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(read_lottery(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadLottery)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_SolveChain(benchmark::State& state) {
    const LotteryTable t = read_lottery(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(solve_chain(t));
}
BENCHMARK(BM_SolveChain)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
