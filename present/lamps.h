// The 49 cabinet lamps and their light shows.
#pragma once

#include "state/game.h"

namespace korvane {

// The 40 frame lamps form one ring, lamps 1..40: up the left edge, down the right.
constexpr int RING_FIRST = 1;
constexpr int RING_LAST = 40;

// Positions and start colours, all dark (run by the loading scene).
void init_lamps(Game& g);
// 0 advances one frame, 1..5 starts a show, -1 ends the running show.
void update_lamps(Game& g, int p);
// Tints the ring for a music level 0..2; any other level changes nothing.
void set_lamp_colours_by_level(Game& g, int level);

// The steps of update_lamps.
void step_lamp_pattern(Game& g);
void step_chance_cycle(Game& g, int t);
void colour_lamps_five(Game& g);
void colour_lamps_rainbow(Game& g, int t);
void lamps_off(Game& g);

}  // namespace korvane
