// The save file "KORVANE_SCORE.dat": 256 bytes of records and one settings line.
#pragma once

#include <string>

#include "rules/game.h"

namespace korvane {

constexpr const char* SAVE_FILE = "KORVANE_SCORE.dat";

// Reads the file (or applies the first-run defaults) and restores chance time. A
// file that is there but read-only or unreadable gives a first run, is said on
// standard error, and is marked in g so that save_game leaves it alone.
void read_save(Game& g, const char* path = SAVE_FILE);
// Writes the file safely (temporary file, flushed, renamed over the old one, its
// folder flushed; through a symbolic link to its target; mode and owner kept).
// False, with one line on standard error, when it is not written.
bool save_game(const Game& g, const char* path = SAVE_FILE);

}  // namespace korvane
