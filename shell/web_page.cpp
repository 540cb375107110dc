// What the web page asks of the game beside playing it, by name (built for the
// browser only): where the save file is, how an uploaded save file reads, the
// language the game speaks, for the page's own words, and the scene that runs, for
// the labels of its touch buttons.
#include "shell/web_page.h"

#include <memory>
#include <string>

#include "shell/config.h"
#include "shell/desktop_language.h"
#include "shell/paths.h"
#include "shell/save.h"
#include "state/game.h"

namespace korvane {

namespace {

const Game* g_shown = nullptr;

}  // namespace

void show_to_page(const Game& g) { g_shown = &g; }

}  // namespace korvane

extern "C" {

const char* korvane_save_path() {
    static std::string path;
    path = korvane::player_file(korvane::SAVE_FILE);
    return path.c_str();
}

// Reads the file at `path` as the loading scene reads the save file, into a game of
// its own; what the reader says about it goes to standard error, with the file
// called `name` (the player's own name for it). The page refuses a file it spoke of.
void korvane_check_save(const char* path, const char* name) {
    auto g = std::make_unique<korvane::Game>();
    korvane::read_save(*g, korvane::read_save_image(path), name);
}

// "ja" or "en": the language option when it names one, else the settings file's,
// else the browser's (the page gives its language to the game as LANG).
const char* korvane_language(const char* option) {
    static std::string language;
    language = korvane::language_for_run(option, korvane::settings_language());
    return language.c_str();
}

// What a tap does now: "loading", "bet" (the bet screen), "spin" (a game under
// way: reels, payout, chance time's turns), "menu", and "help" while the key table
// stands over the game. "" before the game runs.
const char* korvane_scene() {
    const korvane::Game* g = korvane::g_shown;
    if (!g) return "";
    if (g->help_shown) return "help";
    if (g->scene == korvane::SCENE_LOADING) return "loading";
    if (g->scene == korvane::SCENE_MENU) return "menu";
    return g->round_phase == korvane::PHASE_BET ? "bet" : "spin";
}

int korvane_auto_play() {
    const korvane::Game* g = korvane::g_shown;
    return g && g->play.auto_play == korvane::AUTO_PLAY_ON ? 1 : 0;
}

}  // extern "C"
