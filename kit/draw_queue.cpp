// The frame's waiting drawing calls. Walking them from the last to the first, each
// row keeps the spans that later calls paint with solid pixels whatever lies beneath:
// the clear, filled boxes at full strength, and pictures drawn at full strength where
// a stretch of their row is opaque (the run lists made at load say so). A call is
// then drawn with the spans of its rows that are hidden at its turn skipped. A span
// that is only partly covered, or covered by a blended or soft call, is drawn.
//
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
std::vector<Cover> g_masks;
Cover g_cover[SCREEN_H];
// The calls whose result the screen holds, from a clear on.
struct Kept {
    std::vector<Call> calls;
    std::vector<KeptCall> info;
    bool valid = false;
};
Kept g_kept;
std::vector<KeptCall> g_info;  // of g_calls
std::vector<Rect> g_areas;

// Adds [a, b) to a row's hidden spans. Touching spans join; past COVER_SPANS spans
// the narrowest is forgotten (it is then drawn over, which is still right).
void hide(Cover& c, int a, int b) {
    if (a >= b) return;
    int x1[COVER_SPANS + 1], x2[COVER_SPANS + 1], n = 0;
    bool placed = false;
    for (int k = 0; k < c.n; ++k) {
        if (c.x2[k] < a || c.x1[k] > b) {
            if (!placed && c.x1[k] > b) x1[n] = a, x2[n] = b, ++n, placed = true;
            x1[n] = c.x1[k], x2[n] = c.x2[k], ++n;
        } else {
            a = std::min<int>(a, c.x1[k]), b = std::max<int>(b, c.x2[k]);
        }
    }
    if (!placed) x1[n] = a, x2[n] = b, ++n;
    // Joining may have swallowed later spans' neighbours; the list stays sorted and apart
    // because every span that touched [a, b) was folded into it above.
    while (n > COVER_SPANS) {
        int narrow = 0;
        for (int k = 1; k < n; ++k)
            if (x2[k] - x1[k] < x2[narrow] - x1[narrow]) narrow = k;
        for (int k = narrow; k + 1 < n; ++k) x1[k] = x1[k + 1], x2[k] = x2[k + 1];
        --n;
    }
    c.n = uint8_t(n);
    for (int k = 0; k < n; ++k) c.x1[k] = int16_t(x1[k]), c.x2[k] = int16_t(x2[k]);
}

void hide_rect(int x1, int y1, int x2, int y2) {
    Rect c = clip_rect();
    x1 = std::max(x1, c.x1), x2 = std::min(x2, c.x2);
    y1 = std::max(y1, c.y1), y2 = std::min(y2, c.y2);
    for (int y = y1; y < y2; ++y) hide(g_cover[y], x1, x2);
}

// What a plain picture draw paints solid, with draw_plain's own geometry.
void hide_picture(const Call& call) {
    const Image* img = find_image(call.handle);
    if (!img || blend_strength() != 255) return;
    Rect c = clip_rect();
    int dx1 = int(std::max<int64_t>(call.x1, c.x1)), dx2 = int(std::min<int64_t>(int64_t(call.x1) + img->w, c.x2));
    int dy1 = int(std::max<int64_t>(call.y1, c.y1)), dy2 = int(std::min<int64_t>(int64_t(call.y1) + img->h, c.y2));
    if (dx1 >= dx2 || dy1 >= dy2) return;
    if (!call.trans) return hide_rect(dx1, dy1, dx2, dy2);
    const Bitmap& b = *img->bitmap;
    int off = call.x1 - img->x0;
    int sx1 = dx1 - off, sx2 = dx2 - off;
    for (int dy = dy1; dy < dy2; ++dy) {
        int sy = img->y0 + dy - call.y1;
        for (uint32_t r = b.row_first[sy]; r < b.row_first[sy + 1]; ++r) {
            const Run& run = b.runs[r];
            if (run.x0 >= sx2) break;
            if (run.opaque) hide(g_cover[dy], std::max<int>(run.x0, sx1) + off, std::min<int>(run.x1, sx2) + off);
        }
    }
}

void hide_call(const Call& call) {
    if (call.kind == Call::CLEAR) {
        Rect r = clip_rect();  // the area being drawn
        for (int y = r.y1; y < r.y2; ++y) g_cover[y].n = 1, g_cover[y].x1[0] = int16_t(r.x1), g_cover[y].x2[0] = int16_t(r.x2);
    } else if (call.kind == Call::BOX && call.flag && blend_strength() == 255) {
        int x1 = call.x1, y1 = call.y1, x2 = call.x2, y2 = call.y2;
        box_edges(x1, y1, x2, y2);
        hide_rect(x1, y1, x2, y2);
    } else if (call.kind == Call::IMAGE) {
        hide_picture(call);
    }
}

// The screen rows a call may touch (more is harmless).
std::pair<int, int> rows_of(const Call& call) {
    Rect c = clip_rect();
    int64_t y1 = c.y1, y2 = c.y2;
    int w = 0, h = 0;
    switch (call.kind) {
    case Call::CLEAR: return {0, SCREEN_H};
    case Call::IMAGE:
    case Call::MIRRORED:
        if (!image_size(call.handle, &w, &h)) return {0, 0};
        y1 = std::max<int64_t>(y1, call.y1), y2 = std::min<int64_t>(y2, int64_t(call.y1) + h);
        break;
    case Call::STRETCHED:
    case Call::BOX:
        y1 = std::max<int64_t>(y1, std::min(call.y1, call.y2)), y2 = std::min<int64_t>(y2, std::max(call.y1, call.y2));
        break;
    default: break;
    }
    return {int(y1), int(std::max(y1, y2))};
}

bool meets(const Rect& a, const Rect& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }

// A call's draw state with its clip cut to an area.
void clip_state_to(State& s, const Rect& r) {
    s.clip_x1 = std::max(s.clip_x1, r.x1), s.clip_y1 = std::max(s.clip_y1, r.y1);
    s.clip_x2 = std::min(s.clip_x2, r.x2), s.clip_y2 = std::min(s.clip_y2, r.y2);
}

// From the last call to call `from`: the hidden spans of each call's rows at its turn,
// within the screen area about to be drawn. g_cover then holds what those calls hide.
void plan(const Rect& within, size_t from) {
    for (int y = within.y1; y < within.y2; ++y) g_cover[y].n = 0;
    g_masks.clear();
    for (size_t i = g_calls.size(); i-- > from;) {
        Call& call = g_calls[i];
        call.mask_at = -1;
        if (!meets(g_info[i].area, within)) continue;  // it draws and hides nothing here
        state() = call.state;
        clip_state_to(state(), within);
        auto [y1, y2] = rows_of(call);
        if (call.kind == Call::CLEAR) y1 = within.y1, y2 = within.y2;
        for (int y = y1; y < y2; ++y)
            if (g_cover[y].n) {
                call.mask_at = int(g_masks.size()), call.mask_y1 = y1, call.mask_y2 = y2;
                g_masks.insert(g_masks.end(), g_cover + y1, g_cover + y2);
                break;
            }
        hide_call(call);
    }
}

}  // namespace

void draw_call(const Call& c) {
    if (c.kind == Call::CLEAR && c.mask_at < 0) {
        std::fill_n(back_buffer(), SCREEN_W * SCREEN_H, 0u);
    } else if (c.kind == Call::CLEAR) {
        for (int y = 0; y < SCREEN_H; ++y) fill_row(back_buffer() + y * SCREEN_W, SCREEN_W, 0, 255);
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
    set_row_mask(c.mask_at < 0 ? nullptr : g_masks.data() + c.mask_at, c.mask_y1, c.mask_y2);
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
    for (const Rect& r : g_areas) {
        plan(r, 0);
        for (size_t i = 0; i < g_calls.size(); ++i) draw_listed(i, r);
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
    State saved = state();
    draw_list();
    set_row_mask(nullptr, 0, 0);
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
