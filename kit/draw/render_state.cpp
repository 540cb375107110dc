// The back buffer and the draw state (blend, tint, clip) that later draws use.
#include <algorithm>
#include <utility>
#include <vector>

#include "kit/draw/draw_queue.h"
#include "kit/draw/render.h"

namespace kit {

namespace render {

namespace {
State g_state;
std::vector<uint32_t> g_screen(SCREEN_W* SCREEN_H);
bool g_pixel_work = true;  // this run makes pixels
}  // namespace

State& state() { return g_state; }
// Flushing first puts the queued calls into the buffer before the caller's own writes. The pointer
// doesn't tell where those will land, so the whole screen is noted as written.
uint32_t* screen() {
    flush_calls();
    forget_kept_frame();  // the caller may write to it, anywhere
    note_written(Rect{0, 0, SCREEN_W, SCREEN_H});
    return g_screen.data();
}
// Flushes as screen() does, but the pointer is const, so the kept frame stands and no write is
// noted.
const uint32_t* screen_view() {
    flush_calls();
    return g_screen.data();
}
uint32_t* back_buffer() {
    forget_kept_frame();  // a no-op while the list is drawn
    return g_screen.data();
}

// blend_value counts only under BLEND_ALPHA, where 300 gives 255 and -5 gives 0.
int strength_of(const State& s) {
    if (s.blend_mode != BLEND_ALPHA) return 255;
    return std::clamp(s.blend_value, 0, 255);
}

int blend_strength() { return strength_of(g_state); }

Rect clip_of(const State& s) {
    Rect r{std::max(s.clip_x1, 0), std::max(s.clip_y1, 0), std::min(s.clip_x2, SCREEN_W),
           std::min(s.clip_y2, SCREEN_H)};
    // A clip that is reversed or wholly off the screen becomes empty, not negative in size: x from
    // 50 to 20 ends as 50 to 50.
    if (r.x2 < r.x1) r.x2 = r.x1;
    if (r.y2 < r.y1) r.y2 = r.y1;
    return r;
}

Rect clip_rect() { return clip_of(g_state); }

}  // namespace render

// Channels wrap here, where set_tint clamps: 256 becomes 0 and -1 becomes 255.
Colour colour(int r, int g, int b) { return (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255); }

void set_blend(int mode, int value) {
    render::state().blend_mode = mode;
    render::state().blend_value = value;
}

void set_tint(int r, int g, int b) {
    render::State& s = render::state();
    s.tint_r = std::clamp(r, 0, 255);
    s.tint_g = std::clamp(g, 0, 255);
    s.tint_b = std::clamp(b, 0, 255);
}

// Stored as given, even when reversed; clip_of() trims it on reading.
void set_clip(int x1, int y1, int x2, int y2) {
    render::State& s = render::state();
    s.clip_x1 = x1, s.clip_y1 = y1, s.clip_x2 = x2, s.clip_y2 = y2;
}

void reset_draw_state() { render::state() = render::State{}; }

void set_pixel_work(bool on) { render::g_pixel_work = on; }
bool pixel_work() { return render::g_pixel_work; }

void clear_screen() {
    render::Call c;
    c.kind = render::Call::CLEAR;
    render::submit(std::move(c));
}

void finish_drawing() { render::flush_calls(); }

const uint32_t* screen_pixels() { return render::screen_view(); }

// Off the screen gives 0, the same as a black pixel, and returns before any flush.
uint32_t screen_pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= SCREEN_W || y >= SCREEN_H) return 0;
    return render::screen_view()[y * SCREEN_W + x];
}

}  // namespace kit
