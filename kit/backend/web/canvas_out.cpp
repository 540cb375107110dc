// The frame onto the page's canvas (Module.canvas): the changed rectangles that
// kit/draw/frame_diff.h finds are turned into the canvas's RGBA byte order in one
// frame-sized buffer, and each is put with putImageData's dirty rectangle.
#include "kit/backend/web/canvas_out.h"

#include <emscripten.h>

#include <vector>

#include "kit/draw.h"
#include "kit/draw/frame_diff.h"
#include "kit/draw/render.h"
#include "kit/platform.h"

namespace kit {

namespace {

struct CanvasOut {
    bool open = false;
    FrameDiff diff{SCREEN_W, SCREEN_H};
    std::vector<uint32_t> rgba = std::vector<uint32_t>(size_t(SCREEN_W) * SCREEN_H);
    PresentCounts counts;
};

CanvasOut g_canvas;

// An ImageData over the buffer is made again whenever the memory grew (its old
// view then points at a dropped ArrayBuffer).
// clang-format off
EM_JS(void, js_canvas_open, (int smooth), {
    var c = Module.canvas;
    c.style.imageRendering = smooth ? 'auto' : 'pixelated';
    Module.korvaneCanvas = {context: c.getContext('2d', {alpha: false}), image: null, buffer: null};
});
// clang-format on

// clang-format off
EM_JS(void, js_canvas_put, (const uint32_t* rgba, int w, int h, int x, int y, int rw, int rh), {
    var k = Module.korvaneCanvas;
    if (k.buffer !== HEAPU8.buffer) {
        k.buffer = HEAPU8.buffer;
        k.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
    }
    k.context.putImageData(k.image, 0, 0, x, y, rw, rh);
});
// clang-format on

// 0x00RRGGBB to the bytes R, G, B, 255.
inline uint32_t rgba_of(uint32_t p) { return 0xff000000u | ((p & 0xffu) << 16) | (p & 0xff00u) | ((p >> 16) & 0xffu); }

void convert(const uint32_t* frame, const ScreenRect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint32_t* src = frame + size_t(y) * SCREEN_W + r.x;
        uint32_t* dst = g_canvas.rgba.data() + size_t(y) * SCREEN_W + r.x;
        for (int x = 0; x < r.w; ++x) dst[x] = rgba_of(src[x]);
    }
}

}  // namespace

void canvas_open(bool smooth) {
    g_canvas = CanvasOut{};
    g_canvas.open = true;
    js_canvas_open(smooth ? 1 : 0);
}

void canvas_present(const uint32_t* frame) {
    CanvasOut& c = g_canvas;
    if (!c.open) return;
    const std::vector<ScreenRect>& changes = c.diff.changes_written(frame);
    if (changes.empty()) {
        ++c.counts.unchanged;
        return;
    }
    for (const ScreenRect& r : changes) {
        convert(frame, r);
        js_canvas_put(c.rgba.data(), SCREEN_W, SCREEN_H, r.x, r.y, r.w, r.h);
        c.counts.pixels += uint64_t(r.w) * uint64_t(r.h);
    }
    if (c.counts.sent == 0) ++c.counts.whole;
    ++c.counts.sent;
}

void canvas_close() { g_canvas.open = false; }

const PresentCounts& canvas_counts() { return g_canvas.counts; }

}  // namespace kit
