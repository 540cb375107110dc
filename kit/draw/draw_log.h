// A recording of the drawing operations a frame issues, so tests can compare calls
// (operation, handle, coordinates, blend, tint, clip) instead of pixels.
#pragma once

#include <string>
#include <vector>

#include "kit/draw.h"

namespace kit {

struct DrawOp {
    std::string op;                      // "image", "stretched", "mirrored", "rotated", "box", "fill", "string"
    int handle = -1;                     // picture or font handle
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // position, or the rectangle
    double scale = 1.0, angle = 0.0;
    int blend_mode = 0, blend_value = 0;
    int tint_r = 255, tint_g = 255, tint_b = 255;
    int clip_x1 = 0, clip_y1 = 0, clip_x2 = SCREEN_W, clip_y2 = SCREEN_H;
    std::string text;  // draw string
    Colour colour = 0, edge = 0;
};

// Start recording (clears what was recorded); take returns it and keeps recording.
void draw_log_start();
void draw_log_stop();
std::vector<DrawOp> draw_log_take();

}  // namespace kit
