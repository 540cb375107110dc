// Sound effects and the chance-time music.
#pragma once

#include "rules/game.h"
#include "rules/hooks.h"

namespace korvane {

void update_sound(Game& g);
void load_chance_music(Game& g);

// The hooks through which the rules reach lamps and music.
PresentHooks& present_hooks();

}  // namespace korvane
