// Inside the kit: a frame's drawing calls wait in a list, with the draw state each was
// made in, until something needs the screen (presenting, a screenshot, reading a pixel,
// the next clear). They are then drawn in order; a frame that mostly repeats the one
// the screen holds is drawn only where the two differ (kit/draw/draw_keep.h).
#pragma once

#include <cstdint>
#include <string>

#include "kit/draw/render.h"

namespace kit::render {

// Where a call lands, worked out once when it is made, with the draw state it was made
// in: the forms below are what drawing does, and area is every pixel it may touch.
struct Placed {
    enum Form : uint8_t { NOTHING, CLEAR, PLAIN, MAPPED, TURNED, BOX, OUTLINE, TEXT } form = NOTHING;
    Rect area{0, 0, 0, 0};  // within the clip
    // PLAIN: the top left; MAPPED: onto [x1, x2) x [y1, y2), flipped as told; BOX and
    // OUTLINE: the box's edges, pulled in from far off the screen.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool flip_x = false, flip_y = false;
    double cx = 0, cy = 0, cs = 1, sn = 0;  // TURNED: the centre, the turn's cosine and sine
};

struct Call {
    enum Kind : uint8_t { CLEAR, IMAGE, STRETCHED, MIRRORED, ROTATED, BOX, STRING } kind = CLEAR;
    int handle = -1;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double scale = 1.0, angle = 0.0;
    bool trans = true, flag = false;  // flag: box filled, or turned picture mirrored
    Colour colour = 0, edge = 0;
    std::string text;
    State state;
    Placed at;
};

// Where a picture or box call lands (kit/draw/draw_image.cpp), or a text call (kit/font/font_draw.cpp).
Placed place_picture(const Call& c);
Placed place_text(const Call& c);
// Draws a placed picture or box call, or a text call, inside `within` only.
void draw_picture_call(const Call& c, const Rect& within);
void draw_text_call(const Call& c, const Rect& within);
// Places the call and keeps it for later, or draws it at once when the list is off
// (or is being drawn).
void submit(Call c);
// Draws every waiting call.
void flush_calls();
bool calls_waiting();
// On by default; off draws every call as it is made (the tests compare both ways).
void set_deferred(bool on);
// The screen was written outside the list: the next frame is drawn whole.
void forget_kept_frame();

}  // namespace kit::render
