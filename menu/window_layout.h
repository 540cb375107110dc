// Where the menu window stands: about the screen's middle row, `half` being half its
// height. The window's drawing and the asset generator's contact sheet both place it
// from here.
#pragma once

namespace korvane {

struct WindowBox {
    int x1, y1, x2, y2;  // right and bottom edges excluded
};
struct WindowPoint {
    int x, y;
};

// The filled box, the frame's stretched row, the frame's top edge and the middle of
// its turned-over bottom edge.
constexpr WindowBox menu_fill(int half) { return {103, 293 - half, 697, 307 + half}; }
constexpr WindowBox menu_strip(int half) { return {100, 300 - half, 700, 300 + half}; }
constexpr WindowPoint menu_frame_top_at(int half) { return {100, 290 - half}; }
constexpr WindowPoint menu_frame_bottom_centre(int half) { return {400, 305 + half}; }

}  // namespace korvane
