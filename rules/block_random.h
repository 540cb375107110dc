// MT19937 with the 1998 reference initialisation, like kit::Mt19937Random and giving
// the very same numbers, but generated 624 at a time with the tempering done in bulk,
// so that the simulator's tens of millions of R calls a second cost little more than
// a load. R(g, n) calls it without the virtual call.
#pragma once

#include <cstdint>

#include "kit/random.h"
#include "rules/game.h"

namespace korvane {

class BlockMt19937 final : public kit::RandomSource {
public:
    static constexpr int N = 624;

    explicit BlockMt19937(uint32_t seed = 4357) { this->seed(seed); }
    void seed(uint32_t seed);
    uint32_t next_u32() {
        if (index_ == N) refill();
        return out_[index_++];
    }
    int R(int n) override {
        return static_cast<int>((static_cast<uint64_t>(next_u32()) * (static_cast<uint64_t>(n) + 1)) >> 32);
    }

    // Takes numbers until R(n) would have answered `value`.
    void skip_until(int n, int value) {
        const uint64_t range = static_cast<uint64_t>(n) + 1;
        for (;;) {
            if (index_ == N) refill();
            while (index_ < N)
                if (static_cast<int>((static_cast<uint64_t>(out_[index_++]) * range) >> 32) == value) return;
        }
    }

private:
    void refill();

    uint32_t state_[N];
    uint32_t out_[N];
    int index_ = N;
};

// R(g, n) drawn again and again until it yields `value`: the same calls as a loop of
// R, but a tight scan when the simulator's generator is the game's source.
void draw_until(Game& g, int n, int value);

}  // namespace korvane
