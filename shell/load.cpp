// The loading scene: every resource once, the fixed tables, then the save file.
#include "shell/load.h"

#include <cstdio>
#include <string>
#include <vector>

#include "kit/limits.h"
#include "present/lamps.h"
#include "present/resources.h"
#include "present/sound.h"
#include "shell/paths.h"
#include "shell/save.h"

namespace korvane {

namespace {

// The game plays on without a picture or sound it could not load; the player
// hears once which ones, instead of guessing at a blank space.
void say_what_is_missing(const Game& g) {
    std::vector<std::string> missing = resources_not_loaded(g);
    if (missing.empty()) return;
    std::string list;
    for (const std::string& m : missing) {
        const std::string why = kit::refusal_of(m);
        list += (list.empty() ? "" : ", ") + m + (why.empty() ? "" : " (" + why + ")");
    }
    const std::string& root = places().data_root;
    std::fprintf(stderr, "korvane: could not load %s%s%s%s; the game plays on without them\n", list.c_str(),
                 root.empty() ? "" : " (in '", root.c_str(), root.empty() ? "" : "')");
}

// A save left in chance time: its music is loaded, the lamps take the level's
// colour, and the banner asks for the key that plays on.
void restore_chance_time(Game& g) {
    if (g.bgm_level >= 0) load_chance_music(g);
    g.bgm_loaded_level = g.bgm_level;
    g.bgm_switch = 1;
    g.banner_mode = BANNER_PRESS_LIGHT_KEY;
    set_lamp_colours_by_level(g, g.bgm_level);
}

}  // namespace

void load_game(Game& g) {
    load_sound_effects(g);
    // The title names and payout multipliers are constant tables; only the lamps
    // need building.
    init_lamps(g);
    load_pictures(g);
    load_fonts(g);
    say_what_is_missing(g);
    // Last, so that a chance time left in the save file finds its music and lamps.
    if (g.start_save)
        read_save(g, *g.start_save);
    else
        read_save(g, player_file(SAVE_FILE).c_str());
    if (g.play.chance_time == 1) restore_chance_time(g);
    g.loaded = true;
}

}  // namespace korvane
