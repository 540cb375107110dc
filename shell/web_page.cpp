// What the web page asks of the game beside playing it, by name (built for the
// browser only): where the save file is, how an uploaded save file reads, and the
// language the game speaks, for the page's own words.
#include <memory>
#include <string>

#include "shell/config.h"
#include "shell/desktop_language.h"
#include "shell/paths.h"
#include "shell/save.h"
#include "state/game.h"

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

}  // extern "C"
