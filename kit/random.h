// Random numbers: R(n) over an MT19937 with the 1998 reference initialisation. The
// same seed gives the same numbers on every platform and build; the game's rules
// draw only through a RandomSource.
#pragma once

#include <cstdint>
#include <random>

namespace kit {

// Anything that answers R(n): uniform integer 0..n inclusive. A generator that makes
// its numbers in blocks leaves the unread ones of its block in [next_, end_), and R
// takes them without a call; otherwise every R asks `answer`.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    int R(int n) {
        if (next_ != end_) return range_of(*next_++, n);
        return answer(n);
    }
    // R(n) again and again until it answers `value`: the same numbers are used up,
    // though a generator may find the place faster than one R at a time.
    virtual void draw_until(int n, int value) {
        while (R(n) != value) {
        }
    }
    // Upper 32 bits of x * (n + 1).
    static int range_of(uint32_t x, int n) {
        return static_cast<int>((static_cast<uint64_t>(x) * (static_cast<uint64_t>(n) + 1)) >> 32);
    }

protected:
    // R(n) when no numbers wait in [next_, end_).
    virtual int answer(int n) = 0;

    const uint32_t* next_ = nullptr;
    const uint32_t* end_ = nullptr;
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

private:
    int answer(int n) override { return range_of(next_u32(), n); }

    std::mt19937 mt_;
    uint64_t draws_ = 0;
};

// The kit's one generator, seeded at start-up.
Mt19937Random& random();

}  // namespace kit
