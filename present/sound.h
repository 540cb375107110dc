// Sound effects and the chance-time music.
#pragma once

#include "state/game.h"
#include "state/hooks.h"

namespace korvane {

// Loop start of each chance-time track, in milliseconds.
extern const int bgm_loop_start_ms[BGM_LEVELS];

// Once per frame in every scene: volumes, requested effects, music switch and fade.
void update_sound(Game& g);
// Loads the track of bgm_level (kept compressed) with its loop start.
void load_chance_music(Game& g);
// Frees one level's track and marks its slot empty.
void delete_chance_music(Game& g, int level);

// Kit volumes 0..255 from the percentage settings.
int se_kit_volume(int se_volume);
int bgm_kit_volume(int bgm_volume, int fade);

// The hooks through which the rules reach lamps and music.
PresentHooks& present_hooks();

}  // namespace korvane
