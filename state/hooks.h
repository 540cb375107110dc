// The few places where the rules ask presentation for something that is more than a
// flag in the state: lamp shows, the chance-time music and the fanfare's end. The
// shell installs the real ones; a test or the simulator runs with these defaults.
#pragma once

namespace korvane {

struct Game;

struct PresentHooks {
    virtual ~PresentHooks() = default;
    // The lamp controller: 0 advances a frame, 1..5 starts a show, -1 ends it.
    virtual void update_lamps(Game&, int /*p*/) {}
    virtual void set_lamp_colours_by_level(Game&, int /*level*/) {}
    // Loads the track of bgm_level into bgm_handles with its loop start.
    virtual void load_chance_music(Game&) {}
    // Frees the track of one level and leaves -1 in its slot.
    virtual void delete_chance_music(Game&, int /*level*/) {}
    // 1 while the effect in se_handles[slot] sounds, 0 when not, -1 for a bad handle.
    virtual int sound_is_playing(Game&, int /*slot*/) { return -1; }
};

// Hooks that do nothing: the payout never waits for a fanfare.
PresentHooks& silent_hooks();

}  // namespace korvane
