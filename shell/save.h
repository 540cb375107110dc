// The save file "KORVANE_SCORE.dat": 256 bytes of records and one settings line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/game.h"

namespace korvane {

constexpr const char* SAVE_FILE = "KORVANE_SCORE.dat";

// The save file as the loading scene finds it: its bytes, or none.
struct SaveFileBytes {
    bool present = false;
    std::vector<uint8_t> bytes;
};

// A save file that cannot be opened for writing counts as absent.
SaveFileBytes read_save_image(const char* path = SAVE_FILE);
// Reads the file (or applies the first-run defaults) and restores chance time.
void read_save(Game& g, const char* path = SAVE_FILE);
// The same from a save file's bytes (a demo carries its own).
void read_save(Game& g, const SaveFileBytes& image);
// Writes the file safely (temporary file, then rename). False, with one line on
// standard error, when it cannot be written.
bool save_game(const Game& g, const char* path = SAVE_FILE);

}  // namespace korvane
