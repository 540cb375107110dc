// The game screen, drawn every frame in every scene.
#pragma once

#include "rules/game.h"

namespace korvane {

void draw_game_screen(Game& g);

}  // namespace korvane
