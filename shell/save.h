// The save file "KORVANE_SCORE.dat": 256 bytes of records and one settings line.
#pragma once

#include <string>

#include "rules/game.h"

namespace korvane {

constexpr const char* SAVE_FILE = "KORVANE_SCORE.dat";

// Reads the file (or applies the first-run defaults) and restores chance time.
void read_save(Game& g, const char* path = SAVE_FILE);
// Writes the file safely (temporary file, then rename). False, with one line on
// standard error, when it cannot be written.
bool save_game(const Game& g, const char* path = SAVE_FILE);

}  // namespace korvane
