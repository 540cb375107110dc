// The frame's waiting drawing calls, drawn in order when the screen is needed.
// The screen keeps the last frame between frames. A frame whose calls mostly repeat
// the last one's is drawn only where they differ (kit/draw_keep.h): every call whose
// area meets a changed area is drawn again, clipped to it.
#include "kit/draw_queue.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "kit/draw_keep.h"
#include "kit/image.h"
#include "kit/render_font.h"

namespace kit::render {

namespace {

bool g_deferred = true;
bool g_flushing = false;
std::vector<Call> g_calls;
// The calls whose result the screen holds, from a clear on.
struct Kept {
    std::vector<Call> calls;
    std::vector<KeptCall> info;
    bool valid = false;
};
Kept g_kept;
std::vector<KeptCall> g_info;  // of g_calls
std::vector<Rect> g_areas;

bool meets(const Rect& a, const Rect& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }

// A call's draw state with its clip cut to an area.
void clip_state_to(State& s, const Rect& r) {
    s.clip_x1 = std::max(s.clip_x1, r.x1), s.clip_y1 = std::max(s.clip_y1, r.y1);
    s.clip_x2 = std::min(s.clip_x2, r.x2), s.clip_y2 = std::min(s.clip_y2, r.y2);
}

}  // namespace

void draw_call(const Call& c) {
    if (c.kind == Call::CLEAR) {
        std::fill_n(back_buffer(), SCREEN_W * SCREEN_H, 0u);
    } else if (c.kind == Call::STRING) {
        draw_text(c.x1, c.y1, c.text, c.colour, c.handle, c.edge);
    } else {
        draw_picture_call(c);
    }
}

void submit(Call c) {
    // A clear ends the frame before it: what waits is drawn, so the list never outgrows a frame.
    if (c.kind == Call::CLEAR) flush_calls();
    if (g_deferred && !g_flushing)
        g_calls.push_back(std::move(c));
    else
        draw_call(c);
}

namespace {

// Draws a call inside an area (its clip cut to the area).
void draw_listed(size_t i, const Rect& r) {
    const Call& c = g_calls[i];
    state() = c.state;
    if (c.kind == Call::CLEAR) {
        for (int y = r.y1; y < r.y2; ++y) fill_row(back_buffer() + y * SCREEN_W + r.x1, r.x2 - r.x1, 0, 255);
        return;
    }
    if (!meets(g_info[i].area, r)) return;
    clip_state_to(state(), r);
    draw_call(c);
}

// Draws the list. A list that starts with a clear is a frame: when the screen holds a
// known frame, it is drawn only where the two differ. Either way the screen then
// holds what the list draws.
void draw_list() {
    g_info.resize(g_calls.size());
    for (size_t i = 0; i < g_calls.size(); ++i) {
        state() = g_calls[i].state;
        g_info[i] = keep_info(g_calls[i]);
    }
    bool frame = g_calls.front().kind == Call::CLEAR;
    bool by_parts = frame && g_kept.valid && changed_areas(g_kept.calls, g_kept.info, g_calls, g_info, g_areas);
    if (!by_parts) g_areas.assign(1, Rect{0, 0, SCREEN_W, SCREEN_H});
    for (const Rect& r : g_areas)
        for (size_t i = 0; i < g_calls.size(); ++i) draw_listed(i, r);
    Kept& k = g_kept;
    if (frame) {
        k.calls.swap(g_calls);
        k.info.swap(g_info);
        k.valid = true;
    } else if (k.valid) {
        std::move(g_calls.begin(), g_calls.end(), std::back_inserter(k.calls));
        k.info.insert(k.info.end(), g_info.begin(), g_info.end());
    }
}

}  // namespace

void flush_calls() {
    if (g_calls.empty() || g_flushing) return;
    g_flushing = true;
    State saved = state();
    draw_list();
    state() = saved;
    g_calls.clear();
    g_flushing = false;
}

void forget_kept_frame() {
    if (g_flushing) return;
    if (g_kept.valid) g_kept = Kept{};
}

bool deferring() { return g_deferred && !g_flushing; }

bool calls_waiting() { return !g_calls.empty(); }

void set_deferred(bool on) {
    flush_calls();
    g_deferred = on;
}

}  // namespace kit::render
