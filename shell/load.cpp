// The loading scene: every resource once, the fixed tables, then the save file.
#include "shell/load.h"

#include "present/lamps.h"
#include "present/resources.h"
#include "shell/paths.h"
#include "shell/save.h"

namespace korvane {

namespace {
const SaveFileBytes* g_save_image = nullptr;
}

void load_save_from(const SaveFileBytes* image) { g_save_image = image; }

void load_game(Game& g) {
    load_sound_effects(g);
    // The title names and payout multipliers are constant tables; only the lamps
    // need building.
    init_lamps(g);
    load_pictures(g);
    load_fonts(g);
    // Last, so that a chance time left in the save file finds its music and lamps.
    if (g_save_image)
        read_save(g, *g_save_image);
    else
        read_save(g, player_file(SAVE_FILE).c_str());
    g.loaded = true;
}

}  // namespace korvane
