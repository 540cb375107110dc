// Random numbers: R(n) over an MT19937 with the 1998 reference initialisation.
#pragma once

#include <cstdint>
#include <random>

namespace kit {

// Anything that answers R(n): uniform integer 0..n inclusive.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int R(int n) = 0;
};

class Mt19937Random final : public RandomSource {
public:
    explicit Mt19937Random(uint32_t seed = 4357);
    void seed(uint32_t seed);
    uint32_t next_u32() {
        ++draws_;
        return static_cast<uint32_t>(mt_());
    }
    // Numbers drawn since the last seeding: the generator's position.
    uint64_t draws() const { return draws_; }
    // Upper 32 bits of r * (n + 1).
    int R(int n) override {
        return static_cast<int>((static_cast<uint64_t>(next_u32()) * (static_cast<uint64_t>(n) + 1)) >> 32);
    }

private:
    std::mt19937 mt_;
    uint64_t draws_ = 0;
};

// The kit's one generator, seeded at start-up.
Mt19937Random& random();

}  // namespace kit
