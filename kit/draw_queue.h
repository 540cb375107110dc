// Inside the kit: a frame's drawing calls wait in a list, with the draw state each was
// made in, until something needs the screen (presenting, a screenshot, reading a pixel,
// the next clear). They are then drawn in order; a frame that mostly repeats the one
// the screen holds is drawn only where the two differ (kit/draw_keep.h).
#pragma once

#include <cstdint>
#include <string>

#include "kit/render.h"

namespace kit::render {

struct Call {
    enum Kind : uint8_t { CLEAR, IMAGE, STRETCHED, MIRRORED, ROTATED, BOX, STRING } kind = CLEAR;
    int handle = -1;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double scale = 1.0, angle = 0.0;
    bool trans = true, flag = false;  // flag: box filled, or turned picture mirrored
    Colour colour = 0, edge = 0;
    std::string text;
    State state;
};

// A box's edges pulled in from far off the screen, as drawing it does.
void box_edges(int& x1, int& y1, int& x2, int& y2);
// Draws a picture or box call at once (kit/draw_image.cpp).
void draw_picture_call(const Call& c);
// Draws the call at once (the list is off, or it is being drawn).
void draw_call(const Call& c);
// True while calls are kept for later (else the entry points draw them at once).
bool deferring();
// Keeps the call for later, or draws it at once when the list is off.
void submit(Call c);
// Draws every waiting call.
void flush_calls();
bool calls_waiting();
// On by default; off draws every call as it is made (the tests compare both ways).
void set_deferred(bool on);
// The screen was written outside the list: the next frame is drawn whole.
void forget_kept_frame();

}  // namespace kit::render
