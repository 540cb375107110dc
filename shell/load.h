// The loading scene: every resource, the fixed tables, then the save file.
#pragma once

#include "rules/game.h"

namespace korvane {

void load_game(Game& g);

}  // namespace korvane
