// Inside the software renderer: the draw state, the back buffer and the row blenders
// that every drawing call ends in. Not for the game: it uses kit/draw.h.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/draw.h"
#include "kit/draw/draw_log.h"

namespace kit::render {

struct State {
    int blend_mode = BLEND_NONE;
    int blend_value = 0;
    int tint_r = 255, tint_g = 255, tint_b = 255;
    int clip_x1 = 0, clip_y1 = 0, clip_x2 = SCREEN_W, clip_y2 = SCREEN_H;
};

State& state();
// The back buffer with every waiting call drawn into it (kit/draw/draw_queue.h), to write
// to (the next frame is then drawn whole) or only to read.
uint32_t* screen();
const uint32_t* screen_view();
// The back buffer as it stands, for the row blenders while the waiting calls are drawn.
uint32_t* back_buffer();

// round(x / 255) for 0 <= x <= 65535, exact.
inline uint32_t div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// The opacity a blend mode gives a draw: 255 without blending, 0 draws nothing.
int strength_of(const State& s);
int blend_strength();  // of the current state

// Row blenders. Sources are straight 0xAARRGGBB, the screen is 0x00RRGGBB.
// Copies opaque pixels (alpha ignored).
void copy_row(uint32_t* dst, const uint32_t* src, int n);
// Opaque source pixels at one opacity (1..255).
void blend_row_const(uint32_t* dst, const uint32_t* src, int n, int strength);
// Source pixels at their own alpha times strength/255; alpha-0 pixels are skipped.
void blend_row_alpha(uint32_t* dst, const uint32_t* src, int n, int strength);
// Like the two above, with the colours multiplied by the tint first.
void blend_row_tinted(uint32_t* dst, const uint32_t* src, int n, int strength, bool use_alpha, int tr, int tg, int tb);
// A solid colour at one opacity (1..255).
void fill_row(uint32_t* dst, int n, uint32_t colour, int strength);
// Coverage 0..255 of a solid colour at opacity strength (text glyphs): rows of n
// pixels, one screen row apart, from coverage rows cover_pitch bytes apart.
void coverage_rect(uint32_t* dst, const uint8_t* cover, int cover_pitch, int n, int rows, uint32_t colour,
                   int strength);

// Clip rectangle of a state, already intersected with the screen.
struct Rect {
    int x1, y1, x2, y2;
};

// Where the back buffer may have changed since the way to the window last asked:
// the drawing calls note the areas they draw in, and handing out screen() to write
// to notes all of it.
void note_written(const Rect& r);
// The areas noted since the last call (none: no pixel can have changed), which it
// forgets; false when the change may be anywhere.
bool take_written(std::vector<Rect>& out);
Rect clip_of(const State& s);
Rect clip_rect();  // of the current state

inline bool empty(const Rect& r) { return r.x1 >= r.x2 || r.y1 >= r.y2; }
// What two rectangles share (empty when nothing).
inline Rect meet(const Rect& a, const Rect& b) {
    return Rect{a.x1 > b.x1 ? a.x1 : b.x1, a.y1 > b.y1 ? a.y1 : b.y1, a.x2 < b.x2 ? a.x2 : b.x2,
                a.y2 < b.y2 ? a.y2 : b.y2};
}

// The draw log: records one call with the current state when recording is on.
bool draw_log_on();
void draw_log_add(DrawOp op);
DrawOp draw_op(const char* name, int handle, int x1, int y1, int x2, int y2);

}  // namespace kit::render
