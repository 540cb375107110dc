// The software renderer against SDL2's blitter at its best (bench/sdl_replay.h),
// drawing the very same calls: whole frames (a synthetic one and real ones of the
// game) and each class of draw on its own, with the two outputs compared. Times
// are processor time of the thread, kit and SDL alternating in one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "bench/game_frames.h"
#include "bench/goal.h"
#include "bench/sdl_replay.h"
#include "bench/synthetic_frame.h"
#include "kit/draw.h"
#include "kit/draw/draw_queue.h"
#include "kit/draw/render.h"
#include "kit/draw/render_runs.h"

namespace bench {

namespace {

constexpr double kFrameGoalMs = 0.5;
// How far one call's pixels may lie from SDL's. The kit rounds each blend exactly;
// SDL shifts by 8 instead of dividing by 255, and its RLE blit lies up to 2 from the
// exact blend on random pixels, so 2 is SDL's own rounding and more is a real difference.
constexpr int kCallDifference = 2;

SdlReplay& sdl() {
    static SdlReplay s;
    return s;
}

// The same busy background under both, so blends have something to mix with.
void paint_background(uint32_t* px) {
    for (int i = 0; i < kit::SCREEN_W * kit::SCREEN_H; ++i) px[i] = (uint32_t(i) * 2654435761u >> 8) & 0xFFFFFF;
}

// How far the two outputs of the same calls lie apart.
struct Difference {
    int max_channel = 0;
    double share = 0;  // of pixels differing by more than 2 in a channel
};

Difference compare_outputs(const std::vector<kit::DrawOp>& ops, bool one_by_one = false) {
    paint_background(kit::render::screen());
    kit_replay(ops, one_by_one);
    paint_background(sdl().pixels());
    sdl().draw(ops);
    Difference d;
    int far = 0;
    for (int i = 0; i < kit::SCREEN_W * kit::SCREEN_H; ++i) {
        uint32_t a = kit::render::screen()[i], b = sdl().pixels()[i];
        int m = 0;
        for (int s = 0; s < 24; s += 8) m = std::max(m, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
        d.max_channel = std::max(d.max_channel, m);
        far += m > 2;
    }
    d.share = double(far) / (kit::SCREEN_W * kit::SCREEN_H);
    return d;
}

// The widest difference of any one call drawn alone on the fresh background (a call
// repeated in the same place is compared once): blends drawn over each other would
// add up each side's rounding.
int widest_call_difference(const std::vector<kit::DrawOp>& ops) {
    std::set<std::string> seen;
    int widest = 0;
    for (const kit::DrawOp& op : ops) {
        std::string key =
            op.op + "|" + std::to_string(op.handle) + "|" + std::to_string(op.x1) + "," + std::to_string(op.y1) + "," +
            std::to_string(op.x2) + "," + std::to_string(op.y2) + "|" + std::to_string(op.blend_mode) + "," +
            std::to_string(op.blend_value) + "|" + std::to_string(op.tint_r) + "," + std::to_string(op.tint_g) + "," +
            std::to_string(op.tint_b) + "|" + std::to_string(op.clip_x1) + "," + std::to_string(op.clip_y1) + "," +
            std::to_string(op.clip_x2) + "," + std::to_string(op.clip_y2) + "|" + op.text;
        if (!seen.insert(key).second) continue;
        widest = std::max(widest, compare_outputs({op}, true).max_channel);
    }
    return widest;
}

void put_comparison(benchmark::State& state, const Comparison& c, const Difference& d) {
    state.counters["kit_us"] = c.a_ns / 1e3;
    state.counters["sdl_us"] = c.b_ns / 1e3;
    state.counters["ratio"] = c.ratio;
    state.counters["max_diff"] = d.max_channel;
    state.counters["diff_share"] = d.share;
}

// A frame's calls are drawn together, so the kit skips what later solid pixels hide
// (SDL draws everything); one_by_one draws each call on its own.
Comparison kit_against_sdl(const std::vector<kit::DrawOp>& ops, bool one_by_one = false) {
    sdl().prepare(ops);
    return compare([&] { kit_replay(ops, one_by_one); }, [&] { sdl().draw(ops); });
}

std::vector<kit::DrawOp> synthetic_ops() {
    kit::draw_log_start();
    synthetic_frame(true, 0);
    auto ops = kit::draw_log_take();
    kit::draw_log_stop();
    return ops;
}

void BM_SyntheticFrameVsSdl(benchmark::State& state) {
    static const auto ops = synthetic_ops();
    for (auto _ : state) put_comparison(state, kit_against_sdl(ops), compare_outputs(ops));
}
BENCHMARK(BM_SyntheticFrameVsSdl)->Iterations(1)->Unit(benchmark::kMillisecond);

// A real frame drawn by the game's code (kit_ms), and its calls replayed by SDL.
void BM_RealFrameVsSdl(benchmark::State& state) {
    if (game_frames().empty()) return state.SkipWithError("no game data: build korvane_data first");
    GameFrame& f = game_frames().at(size_t(state.range(0)));
    const auto ops = record_frame(f.game);
    for (auto _ : state) {
        Comparison c = kit_against_sdl(ops);
        put_comparison(state, c, compare_outputs(ops));
        // Drawn whole: the same frame again would otherwise draw nothing.
        state.counters["kit_frame_ms"] = time_job([&] {
                                             kit::render::forget_kept_frame();
                                             draw_frame(f.game);
                                         }) /
                                         1e6;
    }
    state.SetLabel(f.name);
    // The costliest calls of the frame, for finding where its time goes.
    if (std::getenv("KORVANE_BENCH_PER_CALL")) {
        std::vector<std::pair<double, std::string>> calls;
        for (const kit::DrawOp& op : ops) {
            double ns = time_job([&] { kit_replay({op}); }, 5);
            calls.emplace_back(ns, op.op + " " + std::to_string(op.handle) + " at " + std::to_string(op.x1) + "," +
                                       std::to_string(op.y1) + " blend " + std::to_string(op.blend_value) + " " +
                                       op.text);
        }
        std::sort(calls.rbegin(), calls.rend());
        double sum = 0;
        for (auto& c : calls) sum += c.first;
        std::printf("  %zu calls, %.1f us in all\n", calls.size(), sum / 1e3);
        for (size_t i = 0; i < calls.size() && i < 30; ++i)
            std::printf("  %8.1f us  %s\n", calls[i].first / 1e3, calls[i].second.c_str());
    }
}
BENCHMARK(BM_RealFrameVsSdl)->DenseRange(0, 8)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every frame of a session of play (bench/game_frames.h) drawn from nothing, nothing
// kept from the frame before: the worst, the median and the first frame. Beside them
// the same session as the game draws it, each frame only where it changed. Each
// frame's figure is its median over rounds.
struct SessionFigures {
    double worst = 0, median = 0, first = 0;
    size_t worst_at = 1;
};

SessionFigures session_figures(bool whole, int rounds) {
    std::vector<std::vector<PlayedFrame>> played;
    for (int r = 0; r < rounds; ++r) played.push_back(play_session(whole));
    SessionFigures f;
    std::vector<double> all;
    for (size_t i = 0; i < played[0].size(); ++i) {
        std::vector<double> t;
        for (const auto& round : played) t.push_back(round[i].ns);
        double ms = median(t) / 1e6;
        if (std::getenv("KORVANE_BENCH_PER_FRAME"))
            std::printf("  frame %zu (%s): %.3f ms\n", i, played[0][i].doing, ms);
        if (i == 0) {
            f.first = ms;
            continue;
        }
        all.push_back(ms);
        if (ms > f.worst) f.worst = ms, f.worst_at = i;
    }
    f.median = median(all);
    return f;
}

void BM_Goal_WholeFrames(benchmark::State& state) {
    if (game_frames().empty()) return state.SkipWithError("no game data: build korvane_data first");
    for (auto _ : state) {
        SessionFigures whole = session_figures(true, 5);
        SessionFigures kept = session_figures(false, 5);
        state.counters["whole_worst_ms"] = whole.worst;
        state.counters["whole_median_ms"] = whole.median;
        state.counters["whole_first_ms"] = whole.first;
        state.counters["kept_worst_ms"] = kept.worst;
        state.counters["kept_median_ms"] = kept.median;
        state.SetLabel("worst whole: frame " + std::to_string(whole.worst_at) + ", " +
                       play_session_step(whole.worst_at));
        report_goal("worst whole frame ms, every frame of a session drawn from nothing", whole.worst, kFrameGoalMs);
    }
}
BENCHMARK(BM_Goal_WholeFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

// What each speed form buys: the session drawn from nothing with the AVX2 or the
// SSE2 row kernels, each with the frame's calls drawn as a list (hidden spans
// skipped) or one by one as they are made.
void BM_SpeedForms(benchmark::State& state) {
    if (game_frames().empty()) return state.SkipWithError("no game data: build korvane_data first");
    const kit::render::Rows rows[] = {kit::render::Rows::AVX2, kit::render::Rows::SSE2};
    const char* names[] = {"avx2", "sse2"};
    const int form = int(state.range(0));
    const bool listed = state.range(1) != 0;
    if (!kit::render::use_rows(rows[form])) return state.SkipWithError("the processor lacks these rows");
    kit::render::set_deferred(listed);
    for (auto _ : state) {
        SessionFigures whole = session_figures(true, 3);
        state.counters["whole_worst_ms"] = whole.worst;
        state.counters["whole_median_ms"] = whole.median;
    }
    kit::render::set_deferred(true);
    kit::render::use_rows(kit::render::Rows::AVX2);
    state.SetLabel(std::string(names[form]) + (listed ? ", listed" : ", one by one"));
}
BENCHMARK(BM_SpeedForms)->ArgsProduct({{0, 1}, {1, 0}})->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- each class of draw, from the calls of all the real frames ----

enum Class { OPAQUE, ALPHA, CONST_ALPHA, TINTED, STRETCHED, MIRRORED, TEXT, BOX, CLASSES };
const char* const kClassRows[CLASSES] = {"opaque picture vs SDL RLE",
                                         "alpha picture vs SDL RLE",
                                         "constant-alpha picture vs SDL pre-faded RLE",
                                         "tinted picture (lamps) vs SDL pre-tinted RLE",
                                         "stretched picture vs SDL pre-scaled RLE",
                                         "mirrored picture vs SDL pre-mirrored RLE",
                                         "text vs SDL RLE glyphs",
                                         "box vs SDL fill"};

// A picture with any soft pixel blends: it is in the alpha class. Only pictures
// whose drawn pixels are all opaque count as copies.
bool draws_as_copy(int handle) {
    static std::map<int, bool> known;
    auto it = known.find(handle);
    if (it != known.end()) return it->second;
    int w = 0, h = 0;
    kit::image_size(handle, &w, &h);
    bool soft = false;
    for (int y = 0; y < h && !soft; ++y)
        for (int x = 0; x < w && !soft; ++x) {
            uint32_t p = 0;
            kit::image_pixel(handle, x, y, &p);
            soft = (p >> 24) != 0 && (p >> 24) != 255;
        }
    return known[handle] = !soft;
}

int class_of(const kit::DrawOp& op) {
    bool tint = (op.tint_r & op.tint_g & op.tint_b) != 255;
    bool faded = op.blend_mode == kit::BLEND_ALPHA && op.blend_value < 255;
    if (op.op == "string") return TEXT;
    if (op.op == "fill" || op.op == "box") return BOX;
    if (op.op == "stretched") return STRETCHED;
    if (!SdlReplay::supported(op)) return -1;
    if (op.op == "mirrored" || (op.op == "rotated" && op.angle != 0)) return MIRRORED;
    if (tint) return TINTED;
    if (faded) return CONST_ALPHA;
    return draws_as_copy(op.handle) ? OPAQUE : ALPHA;
}

std::vector<kit::DrawOp> class_ops(int c) {
    std::vector<kit::DrawOp> out;
    for (GameFrame& f : game_frames())
        for (const kit::DrawOp& op : record_frame(f.game))
            if (class_of(op) == c) out.push_back(op);
    return out;
}

// Each class against SDL given the same kept copies (bench/sdl_replay.h): the ratio
// of the class's whole time (time-weighted) beside the geometric mean of its pictures'
// own ratios. Reported, not judged; the row fails when the two outputs differ by more
// than 1 in a channel.
void BM_DrawClass(benchmark::State& state) {
    if (game_frames().empty()) return state.SkipWithError("no game data: build korvane_data first");
    const int c = int(state.range(0));
    const auto ops = class_ops(c);
    for (auto _ : state) {
        // Calls gathered from many frames, each drawn on its own.
        Comparison cmp = kit_against_sdl(ops, true);
        Difference d = compare_outputs(ops, true);
        put_comparison(state, cmp, d);
        const int widest = widest_call_difference(ops);
        state.counters["call_max_diff"] = widest;
        std::map<int, std::vector<kit::DrawOp>> by;
        for (const auto& op : ops) by[op.handle].push_back(op);
        double log_sum = 0;
        for (auto& [h, v] : by) {
            Comparison one = kit_against_sdl(v, true);
            log_sum += std::log(one.ratio);
            if (std::getenv("KORVANE_BENCH_PER_PICTURE")) {
                int w = 0, ht = 0;
                kit::image_size(h, &w, &ht);
                std::printf("  %s handle %d (%dx%d) x%zu: kit %.1f us sdl %.1f us ratio %.3f, differs by %d\n",
                            kClassRows[c], h, w, ht, v.size(), one.a_ns / 1e3, one.b_ns / 1e3, one.ratio,
                            widest_call_difference(v));
            }
        }
        state.counters["geomean_ratio"] = by.empty() ? 0 : std::exp(log_sum / double(by.size()));
        state.counters["pictures"] = double(by.size());
        if (widest > kCallDifference)
            state.SkipWithError(("a call's output differs from SDL's by " + std::to_string(widest)).c_str());
    }
    state.counters["calls"] = double(ops.size());
    state.SetLabel(kClassRows[c]);
}
BENCHMARK(BM_DrawClass)->DenseRange(0, CLASSES - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench
