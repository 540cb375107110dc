// Inside the software renderer: drawing a picture's runs (kit/draw/image.h) through the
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

// For the tests: the AVX2 row blenders (chosen at start when the processor has them)
// or the SSE2 ones, so each kind is checked on this machine. False when the processor
// lacks the kind asked for.
enum class Rows { AVX2, SSE2 };
bool use_rows(Rows kind);

}  // namespace kit::render
