// The frame's waiting drawing calls, drawn in order when the screen is needed.
// The screen keeps the last frame between frames. A frame whose calls mostly repeat
// the last one's is drawn only where they differ (kit/draw/draw_keep.h): every call whose
// area meets a changed area is drawn again, clipped to it.
#include "kit/draw/draw_queue.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "kit/draw/draw_keep.h"
#include "kit/draw/image.h"
#include "kit/draw/render_font.h"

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

constexpr Rect kScreen{0, 0, SCREEN_W, SCREEN_H};

Placed place(const Call& c) {
    if (c.kind == Call::CLEAR) {
        Placed p;
        p.form = Placed::CLEAR, p.area = kScreen;
        return p;
    }
    return c.kind == Call::STRING ? place_text(c) : place_picture(c);
}

// Draws a placed call inside an area.
void draw_call(const Call& c, const Rect& within) {
    if (c.kind == Call::CLEAR) {
        const int w = within.x2 - within.x1;
        if (w == SCREEN_W)  // whole rows lie end to end
            fill_row(back_buffer() + within.y1 * SCREEN_W, w * (within.y2 - within.y1), 0, 255);
        else
            for (int y = within.y1; y < within.y2; ++y) fill_row(back_buffer() + y * SCREEN_W + within.x1, w, 0, 255);
    } else if (!meets(c.at.area, within)) {
        return;
    } else if (c.kind == Call::STRING) {
        draw_text_call(c, within);
    } else {
        draw_picture_call(c, within);
    }
}

bool holds(const Rect& a, const Rect& b) { return a.x1 <= b.x1 && a.y1 <= b.y1 && b.x2 <= a.x2 && b.y2 <= a.y2; }

// Where drawing an area starts: at the last call that alone decides every pixel of
// it (a clear, an opaque box over all of it), as nothing before shows through.
size_t first_seen(const std::vector<Call>& calls, const Rect& r) {
    for (size_t i = calls.size(); i-- > 0;) {
        const Call& c = calls[i];
        if (c.kind == Call::CLEAR) return i;
        if (c.at.form == Placed::BOX && strength_of(c.state) >= 255 && holds(c.at.area, r)) return i;
    }
    return 0;
}

}  // namespace

void submit(Call c) {
    // A clear ends the frame before it: what waits is drawn, so the list never outgrows a frame.
    if (c.kind == Call::CLEAR) flush_calls();
    c.at = place(c);
    if (g_deferred && !g_flushing) {
        g_calls.push_back(std::move(c));
        return;
    }
    note_written(c.at.area);
    draw_call(c, kScreen);
}

namespace {

// Draws the list. A list that starts with a clear is a frame: when the screen holds a
// known frame, it is drawn only where the two differ. Either way the screen then
// holds what the list draws.
void draw_list() {
    g_info.resize(g_calls.size());
    for (size_t i = 0; i < g_calls.size(); ++i) g_info[i] = keep_info(g_calls[i]);
    bool frame = g_calls.front().kind == Call::CLEAR;
    bool by_parts = frame && g_kept.valid && changed_areas(g_kept.calls, g_kept.info, g_calls, g_info, g_areas);
    if (!by_parts) g_areas.assign(1, kScreen);
    for (const Rect& r : g_areas) {
        note_written(r);
        for (size_t i = first_seen(g_calls, r); i < g_calls.size(); ++i) draw_call(g_calls[i], r);
    }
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
    draw_list();
    g_calls.clear();
    g_flushing = false;
}

void forget_kept_frame() {
    if (g_flushing) return;
    if (g_kept.valid) g_kept = Kept{};
}

bool calls_waiting() { return !g_calls.empty(); }

void set_deferred(bool on) {
    flush_calls();
    g_deferred = on;
}

}  // namespace kit::render
