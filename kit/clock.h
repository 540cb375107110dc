// The clock: milliseconds (31 bits, wrapping), sleeping, and the frame rate with
// its pacing rule. The game runs at FRAMES_PER_SECOND frames; a frame lasts
// FRAME_MS whole milliseconds when paced, and without a sound device each frame
// moves playback on by 1/FRAMES_PER_SECOND s.
#pragma once

#include <cstdint>

namespace kit {

constexpr int FRAMES_PER_SECOND = 60;
constexpr uint32_t FRAME_MS = 1000 / FRAMES_PER_SECOND;  // 16: the pace in whole milliseconds

constexpr uint32_t CLOCK_MASK = 0x7fffffffu;

uint32_t clock_ms();
void sleep_ms(int ms);

// How long a frame that started at frame_start must still wait at now so that it
// lasts FRAME_MS: 0..FRAME_MS, never more, also when the clock wrapped in between.
int frame_wait_ms(uint32_t frame_start, uint32_t now);

}  // namespace kit
