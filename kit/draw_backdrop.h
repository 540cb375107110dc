// Inside the kit: a copy of a whole frame that stood still for a while, kept for the
// frames that draw it and then more over it (a menu window opening over the cabinet, a
// panel held up): where such a frame changes, the copy is put back and only the calls
// drawn over it are drawn again. The copy is taken a band of rows per still frame, so
// taking it never makes a frame slow.
#pragma once

#include <vector>

#include "kit/draw_keep.h"

namespace kit::render {

// How many calls at the start of `calls` the backdrop holds drawn (0: none).
size_t backdrop_calls(const std::vector<Call>& calls, const std::vector<KeptCall>& info);
// Puts the backdrop's pixels back inside the area (skipping what the row mask hides).
void restore_backdrop(const Rect& area);
// After each frame: `still` when it drew nothing (it is the frame before, whose calls
// are `calls`). While frames stand still a copy of them moves on a band a frame (unless
// they are the backdrop with more drawn over it); a change starts it again.
void backdrop_after_frame(bool still, const std::vector<Call>& calls, const std::vector<KeptCall>& info);
// The screen was written outside the frames: a copy being taken starts again.
void backdrop_screen_touched();

}  // namespace kit::render
