// Where the lamps sit and the colours they can take.
#include "present/lamps.h"

namespace korvane {

namespace {

struct Rgb {
    int r, g, b;
};

constexpr Rgb WHITE{255, 255, 255};
constexpr Rgb level_colours[BGM_LEVELS] = {WHITE, {255, 255, 0}, {255, 0, 0}};
constexpr Rgb five_colours[5] = {WHITE, {0, 0, 255}, {255, 255, 0}, {0, 255, 0}, {255, 0, 0}};
// Red to violet and back, so the colours run as a band along the ring.
constexpr Rgb rainbow[14] = {
    {255, 0, 0},   {255, 127, 0}, {255, 255, 0}, {0, 255, 0}, {0, 0, 255},   {35, 71, 128}, {255, 0, 255},
    {255, 0, 255}, {35, 71, 128}, {0, 0, 255},   {0, 255, 0}, {255, 255, 0}, {255, 127, 0}, {255, 0, 0},
};

// Replaces the whole lamp, so it also goes dark; tint changes the colour alone and leaves a lit
// lamp lit.
void place(Lamp& l, int x, int y, Rgb c) { l = Lamp{x, y, 0, c.r, c.g, c.b}; }

void tint(Lamp& l, Rgb c) {
    l.red = c.r;
    l.green = c.g;
    l.blue = c.b;
}

}  // namespace

// The left edge climbs from lamp 1 at y 600 to lamp 20 at y 11, and the right edge falls from lamp
// 21 at y 0 to lamp 40 at y 589. Neighbouring numbers therefore stay neighbours across the top,
// which the shows rely on.
void init_lamps(Game& g) {
    place(g.lamps[0], 70, 320, WHITE);  // the bet lamp beside the reels
    for (int i = 1; i <= 20; ++i) place(g.lamps[i], 10, 631 - 31 * i, WHITE);
    for (int i = 21; i <= 40; ++i) place(g.lamps[i], 790, 31 * (i - 21), WHITE);
    const Rgb red{255, 0, 0};
    place(g.lamps[41], 385, 85, red);
    place(g.lamps[42], 385, 55, red);
    place(g.lamps[43], 415, 85, red);
    place(g.lamps[44], 415, 55, red);
    const int top_x[4] = {128, 236, 560, 668};
    for (int i = 0; i < 4; ++i) place(g.lamps[45 + i], top_x[i], 70, WHITE);
}

void set_lamp_colours_by_level(Game& g, int level) {
    if (level < 0 || level >= BGM_LEVELS) return;
    for (int n = RING_FIRST; n <= RING_LAST; ++n) tint(g.lamps[n], level_colours[level]);
}

// Colours repeat every five lamps: lamp 1 is blue, lamp 5 white.
void colour_lamps_five(Game& g) {
    for (int n = RING_FIRST; n <= RING_LAST; ++n) tint(g.lamps[n], five_colours[n % 5]);
}

// Every three frames each lamp takes the colour its higher neighbour had, so the band runs towards
// lamp 1. Lamp 1 is orange at t = 0 and yellow at t = 3.
void colour_lamps_rainbow(Game& g, int t) {
    for (int n = RING_FIRST; n <= RING_LAST; ++n) tint(g.lamps[n], rainbow[(t / 3 + n) % 14]);
}

// Colours are kept, and lamps outside the ring are untouched.
void lamps_off(Game& g) {
    for (int n = RING_FIRST; n <= RING_LAST; ++n) g.lamps[n].on = 0;
}

}  // namespace korvane
