// Hooks that remember what the rules asked of presentation.
#pragma once

#include <vector>

#include "state/game.h"
#include "state/hooks.h"

namespace korvane::test {

struct RecordingHooks : PresentHooks {
    std::vector<int> lamp_calls;     // update_lamps arguments
    std::vector<int> tinted_levels;  // set_lamp_colours_by_level arguments
    std::vector<int> loaded_levels;  // bgm_level at each load
    std::vector<int> deleted_levels;
    int playing_frames = 0;  // the fanfare reports playing this many queries

    void update_lamps(Game&, int p) override { lamp_calls.push_back(p); }
    void set_lamp_colours_by_level(Game&, int level) override { tinted_levels.push_back(level); }
    void load_chance_music(Game& g) override { loaded_levels.push_back(g.bgm_level); }
    void delete_chance_music(Game&, int level) override { deleted_levels.push_back(level); }
    int sound_is_playing(Game&, int) override {
        if (playing_frames > 0) {
            --playing_frames;
            return 1;
        }
        return 0;
    }
};

}  // namespace korvane::test
