// The real game, headless, in this process, on the full data folder: a frame with
// pixels drawn and samples mixed (--headless --draw) beside the default headless
// frame that skips both; what recording a demo adds to a frame; and the size of an
// hour's demo of hand play.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "kit/draw.h"
#include "kit/keys.h"
#include "kit/os.h"
#include "kit/platform.h"
#include "kit/random.h"
#include "kit/sound.h"
#include "present/sound.h"
#include "rules/lottery.h"
#include "shell/demo.h"
#include "shell/frame.h"
#include "state/game.h"

namespace {

namespace fs = std::filesystem;
using namespace korvane;

// A scratch folder with the game's data, entered once and removed when the program ends.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("korvane-demo-bench-" + std::to_string(kit::os::process_id()));
    fs::path was = fs::current_path();
    Scratch() {
        fs::create_directories(dir);
        std::error_code ec;
        fs::create_directory_symlink(fs::path(KORVANE_BUILD_DIR) / "data", dir / "data", ec);
        fs::current_path(dir);
    }
    ~Scratch() {
        std::error_code ec;
        fs::current_path(was, ec);
        fs::remove_all(dir, ec);
    }
};

const fs::path& scratch() {
    static const Scratch s;
    return s.dir;
}

// Hand play: a maximum bet every 150 frames, the payout table held now and then.
void hand_keys(int64_t frame, uint8_t keys[256]) {
    std::fill(keys, keys + 256, 0);
    if (frame % 150 == 0) keys[kit::KEY_LEFT] = 1;
    if (frame % 900 >= 600 && frame % 900 < 630) keys[kit::KEY_F] = 1;
}

// A loaded game in auto play (or hand play), its sounds made in the chosen mode.
struct Session {
    Game& g;
    int64_t frame = 0;
    Session(Game& game, bool pixels, bool hand = false) : g(game) {
        scratch();
        std::error_code ec;
        fs::remove("KORVANE_SCORE.dat", ec);
        kit::set_pixel_work(pixels);
        kit::set_mix_samples(pixels);
        kit::PlatformConfig config;
        config.headless = true;
        kit::init(config);
        kit::random().seed(45);
        g = Game{};
        g.hooks = &present_hooks();
        g.play.machine_setting = pick_machine_setting(g);
        if (hand) kit::set_key_source([this](uint8_t keys[256]) { hand_keys(frame, keys); });
        step();  // the loading frame
        if (!hand) g.play.auto_play = 1;
    }
    ~Session() {
        kit::set_key_source(nullptr);
        kit::shutdown();
        kit::set_pixel_work(true);
        kit::set_mix_samples(true);
    }
    void step() {
        ++frame;
        kit::clear_screen();
        run_frame(g);
    }
};

Game& game() {
    static Game g;
    return g;
}

void BM_HeadlessFrame(benchmark::State& state) {
    const bool pixels = state.range(0) != 0;
    Session s(game(), pixels);
    for (int i = 0; i < 600; ++i) s.step();  // into play
    const int32_t plays = s.g.stats_total.plays;
    for (auto _ : state) s.step();
    state.counters["games"] = double(s.g.stats_total.plays - plays);
    state.SetLabel(pixels ? "drawn and mixed (--draw)" : "no pixels, no samples (default)");
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame)->Arg(1)->Arg(0)->ArgName("pixels")->Unit(benchmark::kMicrosecond);

// What recording adds to a frame: the key record when keys change and, every 60th
// frame, the state check, written to a real file. The state moves as in play (reels,
// credit, timers) and a key goes down or up every 30 frames.
void BM_RecordingPerFrame(benchmark::State& state) {
    scratch();
    static Game g;
    g = Game{};
    DemoWriter writer;
    std::string error;
    writer.open((scratch() / "bench.kvd").string(), DemoHeader{}, error);
    int64_t f = 0;
    for (auto _ : state) {
        ++f;
        g.reels[f % 3].position = int32_t((f * 80) % 2662);
        g.play.credit = int32_t(1000 + f / 200);
        g.banner_timer = int32_t(f % 300);
        g.key_hold[kit::KEY_LEFT] = (f / 30) % 2 ? g.key_hold[kit::KEY_LEFT] + 1 : 0;
        writer.frame(g, f, uint64_t(f) * 4, uint32_t(f));
    }
    writer.finish(f, END_STOPPED, error);
}
BENCHMARK(BM_RecordingPerFrame)->Unit(benchmark::kNanosecond);

// An hour of hand play (216,000 frames) recorded: the demo's size in bytes.
void BM_HourDemoSize(benchmark::State& state) {
    for (auto _ : state) {
        Session s(game(), false, true);
        DemoWriter writer;
        std::string error;
        const std::string file = (scratch() / "hour.kvd").string();
        writer.open(file, DemoHeader{}, error);
        for (int64_t f = 2; f <= 216000; ++f) {
            s.step();
            writer.frame(s.g, f, kit::random().draws(), uint32_t(f) * 16);
        }
        writer.finish(216000, END_STOPPED, error);
        state.counters["demo_bytes"] = double(fs::file_size(file));
        state.counters["games"] = double(s.g.stats_total.plays);
    }
}
BENCHMARK(BM_HourDemoSize)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
