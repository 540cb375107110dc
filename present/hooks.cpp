// How the rules reach the lamps and the music.
#include "present/lamps.h"
#include "present/sound.h"
#include "present/sound_ops.h"

namespace korvane {

namespace {

// The korvane:: prefix is needed: inside the class the bare name finds the member itself, which
// would call itself without end.
struct Hooks final : PresentHooks {
    void update_lamps(Game& g, int p) override { korvane::update_lamps(g, p); }
    void set_lamp_colours_by_level(Game& g, int level) override { korvane::set_lamp_colours_by_level(g, level); }
    void load_chance_music(Game& g) override { korvane::load_chance_music(g); }
    void delete_chance_music(Game& g, int level) override { korvane::delete_chance_music(g, level); }
    int sound_is_playing(Game& g, int slot) override {
        // Tested before the array is read; a slot outside the table answers -1.
        if (slot < 0 || slot >= SE_SLOTS) return -1;
        return sound_ops().is_playing(g.se_handles[slot]);
    }
};

}  // namespace

PresentHooks& present_hooks() {
    // Built on the first call and shared by every later one.
    static Hooks hooks;
    return hooks;
}

}  // namespace korvane
