#include "kit/draw_backdrop.h"

#include <algorithm>

namespace kit::render {

namespace {

// Rows copied per still frame: the whole screen in eight frames, at a few
// microseconds a frame.
constexpr int BAND = SCREEN_H / 8;

struct Backdrop {
    std::vector<uint32_t> px;
    std::vector<Call> calls;  // what px holds drawn, when valid
    std::vector<KeptCall> info;
    bool valid = false;
    int copied = 0;  // rows of the screen copied so far into a new copy
} g_backdrop;

}  // namespace

size_t backdrop_calls(const std::vector<Call>& calls, const std::vector<KeptCall>& info) {
    const Backdrop& b = g_backdrop;
    if (!b.valid || b.calls.size() > calls.size()) return 0;
    for (size_t i = 0; i < b.calls.size(); ++i)
        if (!paints_as_kept(b.calls[i], b.info[i], calls[i], info[i])) return 0;
    return b.calls.size();
}

void restore_backdrop(const Rect& area) {
    uint32_t* screen = back_buffer();
    for (int y = area.y1; y < area.y2; ++y) {
        int at = y * SCREEN_W + area.x1;
        copy_row(screen + at, g_backdrop.px.data() + at, area.x2 - area.x1);
    }
}

void backdrop_after_frame(bool still, const std::vector<Call>& calls, const std::vector<KeptCall>& info) {
    Backdrop& b = g_backdrop;
    if (!still) {
        b.copied = 0;  // a copy under way is spoilt; one already taken stays good
        return;
    }
    // A frame drawn over the backdrop (a panel held up) keeps it: the panel goes again.
    if (b.valid && backdrop_calls(calls, info) > 0) return;
    if (b.copied == 0) {
        b.valid = false;
        b.px.resize(SCREEN_W * SCREEN_H);
    }
    int to = std::min(SCREEN_H, b.copied + BAND);
    const uint32_t* screen = back_buffer();
    std::copy(screen + b.copied * SCREEN_W, screen + to * SCREEN_W, b.px.data() + b.copied * SCREEN_W);
    b.copied = to;
    if (b.copied == SCREEN_H) {
        b.calls = calls, b.info = info;
        b.valid = true;
        b.copied = 0;
    }
}

void backdrop_screen_touched() { g_backdrop.copied = 0; }

}  // namespace kit::render
