// The resource catalogue: which file goes into which handle, and the fonts.
#pragma once

#include <string>
#include <vector>

#include "state/game.h"

namespace korvane {

// The effect files in slot order.
extern const char se_file_names[SE_SLOTS][10];

// Each step fills its handles from files under dir ("data" in the game); a file
// that fails to load leaves -1 and the game runs on without it.
void load_sound_effects(Game& g, const char* dir = "data");
void load_pictures(Game& g, const char* dir = "data");
void load_fonts(Game& g);

// The files (and fonts) whose handles are still -1 after loading, in load order.
std::vector<std::string> resources_not_loaded(const Game& g, const char* dir = "data");

}  // namespace korvane
