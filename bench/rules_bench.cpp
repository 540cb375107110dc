// korvane-sim's speed: games per second, and the cost of a game against the cost of
// generating the random numbers it consumes.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "bench/goal.h"
#include "kit/random.h"
#include "rules/play.h"
#include "state/hooks.h"
#include "tools/sim/exact/figures.h"
#include "tools/sim/play/block_random.h"
#include "tools/sim/play/tally.h"

namespace korvane {
namespace {

// Counts the numbers a run of games consumes (same stream as BlockMt19937).
class CountingRandom final : public kit::RandomSource {
public:
    explicit CountingRandom(uint32_t seed) : mt_(seed) {}
    int64_t count = 0;

private:
    int answer(int n) override {
        ++count;
        return mt_.R(n);
    }

    BlockMt19937 mt_;
};

std::unique_ptr<Game> sim_game(kit::RandomSource& rng, int setting) {
    auto g = std::make_unique<Game>();
    g->rng = &rng;
    g->hooks = &silent_hooks();
    g->play.machine_setting = setting;
    g->lottery_number = 10000;
    g->bgm_level = g->bgm_loaded_level = -1;
    return g;
}

void play(Game& g, int64_t games) {
    for (int64_t i = 0; i < games; ++i) {
        if (!g.play.chance_time) g.play.bet = 1;
        g.play.credit = 0;
        play_game_unframed(g, 0);
    }
}

double numbers_per_game(int setting) {
    CountingRandom counter(1);
    auto g = sim_game(counter, setting);
    const int64_t games = 1000000;
    play(*g, games);
    return static_cast<double>(counter.count) / games;
}

// One thread of korvane-sim's loop, the tally included.
void BM_SimThread(benchmark::State& state) {
    const int setting = static_cast<int>(state.range(0));
    const int64_t games = 1 << 20;
    sim::Config config;
    for (auto _ : state) benchmark::DoNotOptimize(sim::run_thread(config, setting, 0, games));
    state.SetItemsProcessed(state.iterations() * games);
}
BENCHMARK(BM_SimThread)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// korvane-sim's two threads: the games per second of --threads 2.
void BM_SimTwoThreads(benchmark::State& state) {
    sim::Config config;
    config.threads = 2;
    config.games = 1 << 22;
    for (auto _ : state) benchmark::DoNotOptimize(sim::run_setting(config, static_cast<int>(state.range(0))));
    state.SetItemsProcessed(state.iterations() * config.games);
}
BENCHMARK(BM_SimTwoThreads)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The games alone, and beside them the time the generator takes for the same count of
// numbers: cost_ratio is the first over the second. The numbers are drawn the way the
// simulator draws them (inline from the block generator, no call per number), so the
// ratio says how much a game costs beyond its random numbers; call_cost_ratio charges
// each number a full call through R(g, n) instead, which flatters the games.
void BM_GameCostRatio(benchmark::State& state) {
    const int setting = static_cast<int>(state.range(0));
    const double per_game = numbers_per_game(setting);
    const int64_t games = 1 << 18;
    const int64_t numbers = static_cast<int64_t>(per_game * games);
    BlockMt19937 rng(7);
    auto g = sim_game(rng, setting);
    double game_ns = 0, number_ns = 0, call_ns = 0;
    for (auto _ : state) {
        double t0 = bench::thread_ns();
        play(*g, games);
        double t1 = bench::thread_ns();
        int sum = 0;
        for (int64_t i = 0; i < numbers; ++i) sum += rng.R(21);
        benchmark::DoNotOptimize(sum);
        double t2 = bench::thread_ns();
        for (int64_t i = 0; i < numbers; ++i) sum += R(*g, 21);
        benchmark::DoNotOptimize(sum);
        double t3 = bench::thread_ns();
        game_ns += t1 - t0;
        number_ns += t2 - t1;
        call_ns += t3 - t2;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["numbers_per_game"] = per_game;
    state.counters["ns_per_game"] = game_ns / (n * games);
    state.counters["ns_per_number"] = number_ns / (n * numbers);
    state.counters["ns_per_number_call"] = call_ns / (n * numbers);
    state.counters["cost_ratio"] = game_ns / number_ns;
    state.counters["call_cost_ratio"] = game_ns / call_ns;
    state.SetItemsProcessed(state.iterations() * games);
}
BENCHMARK(BM_GameCostRatio)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

// The goal: a game of korvane-sim's loop (its tally included, the seven settings in
// turn as a run of all settings plays them) takes at most the time of ten draws of
// the standard library's std::mt19937, both timed in the same rounds, so that a
// faster or slower machine judges alike.
void BM_Goal_GameInDraws(benchmark::State& state) {
    const int64_t games = 1 << 14;  // per setting
    const int64_t draws = 1 << 20;
    sim::Config config;
    std::mt19937 mt(5489u);
    const auto play_all = [&] {
        for (int s = 0; s < sim::SETTINGS; ++s) benchmark::DoNotOptimize(sim::run_thread(config, s, 0, games));
    };
    const auto draw_all = [&] {
        uint32_t sum = 0;
        for (int64_t i = 0; i < draws; ++i) sum += static_cast<uint32_t>(mt());
        benchmark::DoNotOptimize(sum);
    };
    for (auto _ : state) {
        const bench::Comparison c = bench::compare(play_all, draw_all);
        const double per_game = c.a_ns / static_cast<double>(sim::SETTINGS * games);
        const double ratio = c.ratio * static_cast<double>(draws) / static_cast<double>(sim::SETTINGS * games);
        state.counters["ns_per_game"] = per_game;
        state.counters["ns_per_draw"] = c.b_ns / static_cast<double>(draws);
        state.counters["games_per_cpu_second"] = 1e9 / per_game;
        state.counters["draws_per_game"] = ratio;
        bench::report_goal("korvane-sim game in std::mt19937 draws", ratio, 10.0);
    }
}
BENCHMARK(BM_Goal_GameInDraws)->Iterations(1)->Unit(benchmark::kMillisecond);

// The kit's own generator for comparison (what the game itself uses).
void BM_KitRandomR(benchmark::State& state) {
    kit::Mt19937Random mt(3);
    Game g;
    g.rng = &mt;
    for (auto _ : state) benchmark::DoNotOptimize(R(g, 21));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KitRandomR);

void BM_BlockRandomR(benchmark::State& state) {
    BlockMt19937 mt(3);
    Game g;
    g.rng = &mt;
    for (auto _ : state) benchmark::DoNotOptimize(R(g, 21));
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(BlockMt19937::refill_kind());
}
BENCHMARK(BM_BlockRandomR);

}  // namespace
}  // namespace korvane
