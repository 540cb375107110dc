// The way from the finished frame to the page's canvas (kit internal): only the
// rectangles that changed since the last frame are put; the page's style sheet
// scales the 800 x 600 canvas to the window, sharp or smooth as the settings say.
#pragma once

#include <cstdint>

namespace kit {

struct PresentCounts;

void canvas_open(bool smooth);
void canvas_present(const uint32_t* frame);
void canvas_close();
const PresentCounts& canvas_counts();

}  // namespace kit
