// One video frame (735 stereo frames) of the busiest mix the game makes: all nine
// effects sounding at once over the streamed chance-time music. The mean hides the
// frames that decode the next piece of music, so each frame is also timed on its own
// (processor time of the thread) and the median, 99th percentile and worst reported.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/goal.h"
#include "kit/sound.h"

namespace {

const std::string BUILD = KORVANE_BUILD_DIR;

// A 22050 Hz mono WAV, so that the effects also go through the resampler.
std::string write_effect(int index) {
    const int rate = 22050, frames = rate;
    std::vector<uint8_t> b;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    put(36 + frames * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(frames * 2, 4);
    for (int i = 0; i < frames; ++i)
        put(static_cast<uint16_t>(static_cast<int16_t>(3000 * std::sin(i * 0.05 * (index + 1)))), 2);
    std::string path =
        (std::filesystem::temp_directory_path() / ("korvane-bench-se" + std::to_string(index) + ".wav")).string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    return path;
}

// The busiest mix set playing; false (and the benchmark skipped) without music.
bool start_busiest_mix(benchmark::State& state) {
    const char* effects[] = {"bet.mp3",  "stop.wav", "win0.mp3", "win1.mp3", "win2.mp3",
                             "win3.mp3", "win4.mp3", "pay.wav",  "bonus.mp3"};
    std::vector<int> handles;
    for (int i = 0; i < 9; ++i) {
        int h = kit::load_sound((BUILD + "/data/" + effects[i]).c_str());
        if (h < 0) h = kit::load_sound(write_effect(i).c_str());
        handles.push_back(h);
    }
    std::string music = BUILD + "/data/0.mp3";
    if (!std::filesystem::exists(music)) music = BUILD + "/fixtures/tone.mp3";
    kit::set_sound_creation_type(kit::SOUND_COMPRESSED);
    int bgm = kit::load_sound(music.c_str());
    kit::set_sound_creation_type(kit::SOUND_DECODE_AT_LOAD);
    if (bgm < 0) {
        state.SkipWithError("no MP3 music to stream: build the game data first");
        return false;
    }
    kit::set_loop_start_ms(bgm, 0);
    // Looped, so that every effect keeps sounding however long the run.
    for (int h : handles) kit::play_sound(h, kit::PLAY_LOOP);
    kit::play_sound(bgm, kit::PLAY_LOOP);
    return true;
}

int frame_length() { return kit::mixer_rate() / 60; }

void BM_MixFrameNineEffectsAndStreamedMusic(benchmark::State& state) {
    if (!start_busiest_mix(state)) return;
    const int frames = kit::mixer_rate() / 60;
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    for (auto _ : state) {
        kit::mix(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    kit::release_all_sounds();
}
BENCHMARK(BM_MixFrameNineEffectsAndStreamedMusic)->Unit(benchmark::kMicrosecond);

// Every frame timed: a minute of mixing, after a second to settle.
void BM_Goal_MixFramePercentiles(benchmark::State& state) {
    if (!start_busiest_mix(state)) return;
    std::vector<int16_t> out(static_cast<size_t>(frame_length()) * 2);
    for (int i = 0; i < 60; ++i) kit::mix(out.data(), frame_length());
    std::vector<double> us;
    for (auto _ : state) {
        for (int i = 0; i < 3600; ++i) {
            double t0 = bench::thread_ns();
            kit::mix(out.data(), frame_length());
            us.push_back((bench::thread_ns() - t0) / 1e3);
        }
    }
    kit::release_all_sounds();
    const double p99 = bench::percentile(us, 0.99);
    state.counters["p50_us"] = bench::median(us);
    state.counters["p99_us"] = p99;
    state.counters["max_us"] = bench::percentile(us, 1.0);
    bench::report_goal("mixer 9 effects + streamed MP3 p99 per frame ms", p99 / 1e3, 0.1);
}
BENCHMARK(BM_Goal_MixFramePercentiles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
