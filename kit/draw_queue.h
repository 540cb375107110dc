// Inside the kit: a frame's drawing calls wait in a list, with the draw state each was
// made in, until something needs the screen (presenting, a screenshot, reading a pixel,
// the next clear). They are then drawn in order, and each skips the parts of rows that
// a later call paints over with solid pixels whatever lies beneath (the payout panel
// hides most of the cabinet, the cabinet hides most of the clear).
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
    int mask_at = -1, mask_y1 = 0, mask_y2 = 0;  // rows of the list's masks this call skips under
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

// Screen spans hidden by later solid pixels: up to COVER_SPANS per row, sorted, apart.
constexpr int COVER_SPANS = 4;
struct Cover {
    uint8_t n = 0;
    int16_t x1[COVER_SPANS], x2[COVER_SPANS];
};
// The row blenders skip what the mask hides: rows y1 .. y2 - 1 from mask[0] on
// (nullptr: nothing hidden).
void set_row_mask(const Cover* mask, int y1, int y2);

}  // namespace kit::render
