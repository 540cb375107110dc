#include "kit/clock.h"

#include <chrono>
#include <thread>

namespace kit {

uint32_t clock_ms() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms) & CLOCK_MASK;
}

void sleep_ms(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int frame_wait_ms(uint32_t frame_start, uint32_t now) {
    // Subtracting modulo 2^31 gives the true elapsed time across a wrap.
    uint32_t elapsed = (now - frame_start) & CLOCK_MASK;
    return elapsed < FRAME_MS ? static_cast<int>(FRAME_MS - elapsed) : 0;
}

}  // namespace kit
