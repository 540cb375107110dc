// A synthetic game frame for the drawing benchmarks (made without the game data).
#pragma once

namespace bench {

// Draws the frame with the kit; frame moves the reels.
void synthetic_frame(bool strings, int frame);

}  // namespace bench
