// The lamp controller: timed shows for big wins and chance hits, and the chance-time
// cycle that runs under them.
#include "present/lamps.h"

#include <initializer_list>

namespace korvane {

namespace {

void set_ring(Game& g, int on) {
    for (int n = RING_FIRST; n <= RING_LAST; ++n) g.lamps[n].on = on;
}

// A false condition leaves the lamp as it was; it does not switch it off.
void light_if(Game& g, int n, bool cond, int on) {
    if (cond) g.lamps[n].on = on;
}

// One pair of lamps per frame, from 1 and 2 up to 39 and 40: twenty frames light the ring, the
// next twenty darken it, four times over. At t = 25, k is 5 and lamps 11 and 12 go dark.
void step_wave(Game& g, int t) {
    if (t < 160) {
        int k = t % 20;
        int on = t % 40 < 20 ? 1 : 0;
        g.lamps[2 * k + 1].on = on;
        g.lamps[2 * k + 2].on = on;
    } else if (t == 160) {
        lamps_off(g);
    }
}

// Starts fully lit, then darkens four lamps every ten frames, from the middle of each side
// outwards: 10, 11, 30 and 31 at t = 10, and the corners 1, 20, 21 and 40 at t = 100.
void lights_out_to_corners(Game& g, int t) {
    if (t == 0) {
        set_ring(g, 1);
    } else if (t % 10 == 0 && t <= 100) {
        int k = t / 10 - 1;
        for (int n : {10 - k, 11 + k, 30 - k, 31 + k}) g.lamps[n].on = 0;
    }
}

// Both sides fill from the bottom in 60 frames, stay lit for 30, empty from the top in 60 and stay
// dark for 30.
void cycle_level0(Game& g, int t) {
    int u = t % 180;
    if (t == 0) lamps_off(g);
    if (u % 3 != 0) return;
    if (u < 60) {
        g.lamps[1 + u / 3].on = 1;
        g.lamps[40 - u / 3].on = 1;
    } else if (u >= 90 && u < 150) {
        int c = (u - 90) / 3;
        g.lamps[20 - c].on = 0;
        g.lamps[21 + c].on = 0;
    }
}

// One lamp in five is lit, and the lit group moves on every 30 frames: remainder 1 at first, then
// remainder 2 while 1 goes dark.
void cycle_level1(Game& g, int t) {
    if (t == 0) lamps_off(g);
    int f = (t % 150) / 30;
    for (int n = RING_FIRST; n <= RING_LAST; ++n) {
        light_if(g, n, n % 5 == (f + 1) % 5, 1);
        light_if(g, n, n % 5 == f, 0);
    }
}

// Odd and even lamps swap every ten frames. Each swap inverts what is there, so the pattern set at
// t = 0 has to come first.
void cycle_level2(Game& g, int t) {
    if (t == 0) {
        for (int n = RING_FIRST; n <= RING_LAST; ++n) g.lamps[n].on = n % 2;
    } else if (t % 10 == 0) {
        for (int n = RING_FIRST; n <= RING_LAST; ++n) g.lamps[n].on = !g.lamps[n].on;
    }
}

}  // namespace

// The tests for an exact t depend on the timer passing through every value, one per call.
void step_lamp_pattern(Game& g) {
    const int t = g.lamp_timer;
    switch (g.lamp_pattern) {
    case SHOW_ODD_RING:
        if (t == 0)
            for (int n = RING_FIRST; n <= RING_LAST; n += 2) g.lamps[n].on = 1;
        else if (t == 90)
            lamps_off(g);
        break;
    case SHOW_WAVE: step_wave(g, t); break;
    case SHOW_FIVE_COLOURS:
        if (t == 0) {
            colour_lamps_five(g);
        } else {
            // Every third lamp is lit, and the lit third changes every ten frames.
            for (int n = RING_FIRST; n <= RING_LAST; ++n) g.lamps[n].on = n % 3 == (t % 30) / 10 ? 1 : 0;
        }
        break;
    case SHOW_RAINBOW:
        if (t == 0)
            set_ring(g, 1);
        else
            colour_lamps_rainbow(g, t);
        break;
    case SHOW_CHANCE_HIT: set_ring(g, (t / 30) % 2 == 0 ? 1 : 0); break;
    default: break;
    }
}

// The phase is tested first, so the lights-out replaces the cycle of whichever music level is set.
void step_chance_cycle(Game& g, int t) {
    if (g.round_phase == PHASE_CHANCE_OUT) {
        lights_out_to_corners(g, t);
        return;
    }
    switch (g.bgm_level) {
    case MUSIC_LEVEL_LOW: cycle_level0(g, t); break;
    case MUSIC_LEVEL_MID: cycle_level1(g, t); break;
    case MUSIC_LEVEL_HIGH: cycle_level2(g, t); break;
    default: break;
    }
}

// Shows and the chance cycle share one timer. A new show runs its frame 0 within this same call;
// an ended show takes one last step, then the cycle starts from t = 0, where each level sets up
// its ring.
void update_lamps(Game& g, int p) {
    if (p > LAMPS_STEP) {
        g.lamp_pattern = static_cast<LampShow>(p);
        g.lamp_timer = 0;
        lamps_off(g);
    }
    step_lamp_pattern(g);
    int t = g.lamp_timer;
    if (p == LAMPS_END_SHOW) {
        // Shows 3 and 4 recolour the ring; chance time gets its level colour back.
        if (g.lamp_pattern >= SHOW_FIVE_COLOURS) set_lamp_colours_by_level(g, g.bgm_level);
        g.lamp_pattern = LAMPS_STEP;
        t = 0;
    }
    if (g.bgm_switch == 1) t = 0;  // a new track restarts the cycle with it
    // A running show holds the cycle back, since both write the same ring lamps.
    if (g.lamp_pattern == LAMPS_STEP && g.play.chance_time != 0) step_chance_cycle(g, t);
    g.lamp_timer = t + 1;
}

}  // namespace korvane
