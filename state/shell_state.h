// The shell's part of the game state.
#pragma once

#include <cstdint>

#include "state/language.h"

namespace korvane {

struct SaveFileBytes;

// Which scene runs.
enum Scene : int32_t { SCENE_STAYS = -1, SCENE_LOADING = 0, SCENE_SLOT_GAME = 1, SCENE_MENU = 2 };

// The shell's own: keyboard, scene, quit request, the save file's fate.
struct ShellState {
    int32_t key_hold[256] = {};
    Scene scene = SCENE_LOADING;
    Scene scene_request = SCENE_STAYS;  // asked for by the rules or the menu, made by the frame loop
    bool exit_request = false;
    uint32_t frame_start = 0;
    bool loaded = false;  // the loading scene has run, so there is something to save
    const SaveFileBytes* start_save = nullptr;  // a replay's own starting save; null: the player's file
    int32_t save_blocked = 0;  // the save file was read-only or unreadable at start: never replace it
    int32_t language = LANGUAGE_JA;  // of the menu and the titles; chosen at start, never saved
    bool help_shown = false;         // the key table (F1) stands over the game; never saved
};

}  // namespace korvane
