// The shell's part of the game state.
#pragma once

#include <cstdint>

#include "state/language.h"

namespace korvane {

struct SaveFileBytes;

// Which scene runs.
enum Scene : int32_t { SCENE_STAYS = -1, SCENE_LOADING = 0, SCENE_SLOT_GAME = 1, SCENE_MENU = 2 };

// Why the save file at the start is not to be replaced: it is free to, or it was
// read-only, unreadable or out of reach.
enum SaveBlocked : int32_t { SAVE_FREE = 0, SAVE_READ_ONLY = 1, SAVE_UNREADABLE = 2, SAVE_DENIED = 3 };

// The shell's own: keyboard, scene, quit request, the save file's fate.
struct ShellState {
    int32_t key_hold[256] = {};
    Scene scene = SCENE_LOADING;
    Scene scene_request = SCENE_STAYS;  // asked for by the rules or the menu, made by the frame loop
    bool exit_request = false;
    uint32_t frame_start = 0;
    bool loaded = false;                        // the loading scene has run, so there is something to save
    const SaveFileBytes* start_save = nullptr;  // a replay's own starting save; null: the player's file
    SaveBlocked save_blocked = SAVE_FREE;       // not free: never replace the file
    Language language = LANGUAGE_JA;            // of the menu and the titles; chosen at start, never saved
    bool help_shown = false;                    // the key table (F1) stands over the game; never saved
};

}  // namespace korvane
