// What a save point costs the frame that reaches it: the state settled in a copy,
// its bytes compared with the last save's and handed to the writer thread. The
// write itself runs on that thread and is not counted.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/goal.h"
#include "kit/random.h"
#include "shell/save.h"
#include "shell/save_keeper.h"
#include "state/hooks.h"

namespace {

constexpr double kSavePointGoalMs = 0.1;
constexpr int kSavePoints = 20000;

// A game in the middle of a payout with coins still owed: settling it pays them.
void in_payout(korvane::Game& g) {
    korvane::read_save(g, korvane::SaveFileBytes{});
    g.rng = &kit::random();
    g.hooks = &korvane::silent_hooks();
    g.loaded = true;
    g.round_phase = korvane::PHASE_PAY;
    g.play.bet = 9;
    g.play.win = 900;
    g.play.pay_rest = 400;
    g.pay_step = 1;
}

void BM_Goal_SavePoint(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("korvane-save-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto g = std::make_unique<korvane::Game>();
    in_payout(*g);
    for (auto _ : state) {
        std::vector<double> ms;
        {
            korvane::SaveKeeper keeper((dir / "KORVANE_SCORE.dat").string(), true);
            keeper.after_frame(*g);  // the state the run started with
            for (int i = 0; i < kSavePoints; ++i) {
                // A setting changed each time, so every save point has new bytes to hand over.
                g->se_volume = g->se_volume == 100 ? 95 : 100;
                const double t0 = bench::thread_ns();
                keeper.after_frame(*g);
                ms.push_back((bench::thread_ns() - t0) / 1e6);
            }
            keeper.save_now(*g);
        }
        const double p99 = bench::percentile(ms, 0.99);
        state.counters["p99_ms"] = p99;
        state.counters["median_ms"] = bench::median(ms);
        bench::report_goal("save point ms on the frame thread, p99", p99, kSavePointGoalMs);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Goal_SavePoint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
