// The save file "KORVANE_SCORE.dat": 256 bytes of records and one settings line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/game.h"

namespace korvane {

constexpr const char* SAVE_FILE = "KORVANE_SCORE.dat";

// The save file as the loading scene finds it: its bytes, or none (a first run).
struct SaveFileBytes {
    bool present = false;
    std::vector<uint8_t> bytes;
};

// What read_save would load from path: a file it would not use counts as absent.
SaveFileBytes read_save_image(const char* path = SAVE_FILE);
// The same as read_save from a save file's bytes (a demo carries its own, a web
// page is handed one); nothing on disk is looked at, and the end state may be saved
// anywhere. `name` is what the messages call the file.
void read_save(Game& g, const SaveFileBytes& image, const char* name = "(the demo's starting save)");
// Reads the file (or applies the first-run defaults); the loading scene then brings
// back a chance time's music and lamps. A
// file that is there but read-only or unreadable gives a first run, is said on
// standard error, and is marked in g so that save_game leaves it alone.
void read_save(Game& g, const char* path = SAVE_FILE);
// The file's bytes for the state in g, as they stand (a save point settles first).
std::vector<uint8_t> save_image(const Game& g);
// Writes a save image at path, safely (as save_game). Nothing is said: a save point
// off the frame thread leaves the telling to the frame thread.
struct SaveResult {
    bool written = false;
    std::string japanese, english;  // what the player is told when it was not
};
SaveResult write_save_image(const std::vector<uint8_t>& bytes, const char* path);
// A save read-only or unreadable at start is never replaced: true, with the
// player told so, when g's was.
bool save_refused(const Game& g, const char* path);
// Writes the file safely (temporary file, flushed, renamed over the old one, its
// folder flushed; through a symbolic link to its target; mode and owner kept).
// False, with one line on standard error, when it is not written.
bool save_game(const Game& g, const char* path = SAVE_FILE);

}  // namespace korvane
