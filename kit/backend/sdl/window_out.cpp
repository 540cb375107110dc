/*
 * Puts finished frames on an SDL window's surface, scaled, and sends only the parts that changed.
 * window_out_open must come first; window_out_present then compares the frame with what went
 * before, scales each changed rectangle into the surface and updates those areas. Window events
 * only set a flag in the shared g_out, and the next present answers it by fetching the surface
 * again and sending everything.
 */
#include "kit/backend/sdl/window_out.h"

#include <SDL2/SDL.h>

#include <cstddef>
#include <vector>

#include "kit/draw.h"
#include "kit/draw/frame_diff.h"
#include "kit/draw/render.h"
#include "kit/draw/screen_scale.h"
#include "kit/platform.h"

namespace kit {

namespace {

struct WindowOut {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    bool whole = true;  // fetch the surface again and send the frame whole
    bool smooth = false;
    FrameDiff diff{SCREEN_W, SCREEN_H};
    ScreenScale scale;
    std::vector<SDL_Rect> rects;
    std::vector<uint32_t> scratch;  // for window surfaces not of 32-bit pixels
    PresentCounts counts;
};

WindowOut g_out;

// Both formats keep red, green and blue in the same bits of a 32-bit pixel, so the scaler can
// write into the surface without a conversion.
bool direct_format(const SDL_Surface* s) {
    return s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888;
}

// A new surface (first frame, new size, lost contents): black bars, the whole frame.
bool fetch_surface() {
    WindowOut& o = g_out;
    // SDL owns this surface and replaces it when the window's size changes, so the pointer must
    // not be freed here or trusted after a resize.
    o.surface = SDL_GetWindowSurface(o.window);
    if (!o.surface) return false;
    o.whole = true;
    o.scale.resize(o.surface->w, o.surface->h, SCREEN_W, SCREEN_H, o.smooth);
    SDL_FillRect(o.surface, nullptr, SDL_MapRGB(o.surface->format, 0, 0, 0));
    o.diff.forget();
    return true;
}

// r is in window pixels. The caller holds the surface's lock where one is needed.
void put(const uint32_t* frame, const ScreenRect& r) {
    WindowOut& o = g_out;
    SDL_Surface* s = o.surface;
    uint8_t* at =
        static_cast<uint8_t*>(s->pixels) + ptrdiff_t(r.y) * s->pitch + ptrdiff_t(r.x) * s->format->BytesPerPixel;
    if (direct_format(s)) {
        // The scaler counts its stride in pixels, while pitch is in bytes.
        o.scale.scale(frame, r, reinterpret_cast<uint32_t*>(at), s->pitch / 4);
        return;
    }
    o.scratch.resize(size_t(r.w) * size_t(r.h));
    o.scale.scale(frame, r, o.scratch.data(), r.w);
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, o.scratch.data(), r.w * 4, s->format->format, at, s->pitch);
}

}  // namespace

bool window_out_open(SDL_Window* window, bool smooth) {
    g_out = WindowOut{};
    g_out.window = window;
    g_out.smooth = smooth;
    return fetch_surface();
}

// Only marks the work, so a burst of resize events costs one fetch at the next frame.
void window_out_event(int event) {
    switch (event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: g_out.whole = true; break;
    default: break;
    }
}

void window_out_present(const uint32_t* frame) {
    WindowOut& o = g_out;
    if (!o.window) return;
    // Kept aside because fetch_surface sets the flag again and it is cleared below. If the fetch
    // fails the flag stays set, and the next frame tries again.
    bool whole = o.whole;
    if (whole && !fetch_surface()) return;
    o.whole = false;
    const std::vector<ScreenRect>& changes = o.diff.changes_written(frame);
    if (changes.empty()) {
        ++o.counts.unchanged;
        return;
    }
    if (SDL_MUSTLOCK(o.surface)) SDL_LockSurface(o.surface);
    o.rects.clear();
    for (const ScreenRect& c : changes) {
        ScreenRect r = o.scale.window_rect(c);
        if (r.w <= 0 || r.h <= 0) continue;
        put(frame, r);
        o.rects.push_back({r.x, r.y, r.w, r.h});
        o.counts.pixels += uint64_t(r.w) * uint64_t(r.h);
    }
    // Unlocked before the update, as SDL requires.
    if (SDL_MUSTLOCK(o.surface)) SDL_UnlockSurface(o.surface);
    // A whole update also shows the black bars, which no changed rectangle covers.
    int sent = whole ? SDL_UpdateWindowSurface(o.window)
                     : SDL_UpdateWindowSurfaceRects(o.window, o.rects.data(), int(o.rects.size()));
    // A surface the window no longer has (resized under us): the next frame goes whole.
    if (sent != 0) o.whole = true;
    ++o.counts.sent;
    if (whole) ++o.counts.whole;
}

// Clears the counts too, so they must be read before closing.
void window_out_close() { g_out = WindowOut{}; }

const PresentCounts& window_out_counts() { return g_out.counts; }

}  // namespace kit
