// Inside the software renderer: drawing a picture's runs (kit/image.h) through the
// row blenders, with the blend chosen once per draw rather than once per run.
#pragma once

#include <cstdint>

namespace kit::render {

struct Bitmap;

// How a draw's pixels land: strength 1..255 (0 draws nothing) and the tint.
struct Paint {
    int strength;
    bool tint;
    int tr, tg, tb;
};

// One stretch of source pixels onto the screen; opaque: every one has alpha 255.
void blend_span(uint32_t* dst, const uint32_t* src, int n, bool opaque, const Paint& p);

// The runs of `count` bitmap rows (rows[i] drawn on the i-th screen row from dst on),
// between bitmap columns x1 and x2; bitmap column x lands at dst + x.
struct RunsJob {
    const Bitmap* bitmap;
    const int* rows;
    int count;
    uint32_t* dst;
    int x1, x2;
};
void draw_runs(const RunsJob& job, const Paint& p);

// For the tests: turns the AVX2 rows off, or back on where the processor has them,
// so the other rows can be checked on this machine too. Says whether they are on.
bool use_avx2(bool on);

}  // namespace kit::render
