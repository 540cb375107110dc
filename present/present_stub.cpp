// Placeholder until presentation lands.
#include "present/lamps.h"
#include "present/screen.h"
#include "present/sound.h"

namespace korvane {
// These bodies change nothing in the game; present_hooks still has to return an object, and takes
// it from silent_hooks.
void draw_game_screen(Game&) {}
void init_lamps(Game&) {}
void update_lamps(Game&, int) {}
void set_lamp_colours_by_level(Game&, int) {}
void update_sound(Game&) {}
void load_chance_music(Game&) {}
PresentHooks& present_hooks() { return silent_hooks(); }
}  // namespace korvane
