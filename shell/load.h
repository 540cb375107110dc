// The loading scene: every resource, the fixed tables, then the save file.
#pragma once

#include "state/game.h"

namespace korvane {

struct SaveFileBytes;

void load_game(Game& g);
// A replay loads the save its demo carries instead of the player's file; null
// goes back to the file. The image must outlive the loading scene.
void load_save_from(const SaveFileBytes* image);

}  // namespace korvane
