// The loading scene: every resource, the fixed tables, then the save file.
#pragma once

#include "state/game.h"

namespace korvane {

struct SaveFileBytes;

void load_game(Game& g);
// A replay loads the save its demo carries (g.start_save) instead of the
// player's file.

}  // namespace korvane
