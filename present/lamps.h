// The 49 cabinet lamps and their light shows.
#pragma once

#include "rules/game.h"

namespace korvane {

// Positions and start colours, all dark (run by the loading scene).
void init_lamps(Game& g);
void update_lamps(Game& g, int p);
void set_lamp_colours_by_level(Game& g, int level);

}  // namespace korvane
