// Millisecond clock (31 bits, wrapping), sleep and frame pacing.
#pragma once

#include <cstdint>

namespace kit {

constexpr uint32_t CLOCK_MASK = 0x7fffffffu;

uint32_t clock_ms();
void sleep_ms(int ms);

// How long a frame that started at frame_start must still wait at now so that it
// lasts 16 ms: 0..16, never more, also when the clock wrapped in between.
int frame_wait_ms(uint32_t frame_start, uint32_t now);

}  // namespace kit
