// Effects on request, and the chance-time music: switched by level, faded, freed.
#include "present/sound.h"

#include <cstdio>

#include "kit/sound.h"
#include "present/sound_ops.h"

namespace korvane {

const int bgm_loop_start_ms[BGM_LEVELS] = {20540, 0, 25297};

namespace {

bool valid_level(int level) { return level >= 0 && level < BGM_LEVELS; }

void play_effects(Game& g, const SoundOps& ops) {
    const int volume = se_kit_volume(g.se_volume);
    for (int slot = 0; slot < SE_SLOTS; ++slot) {
        ops.set_volume(g.se_handles[slot], volume);
        if (g.se_request[slot] != 1) continue;
        // A sound still playing is cut off and starts again.
        g.se_request[slot] = 0;
        ops.stop(g.se_handles[slot]);
        ops.play(g.se_handles[slot], kit::PLAY_BACK, true);
    }
}

void switch_music(Game& g, const SoundOps& ops) {
    if (g.bgm_switch != 1) return;
    if (valid_level(g.bgm_last_level)) ops.stop(g.bgm_handles[g.bgm_last_level]);
    if (valid_level(g.bgm_level)) ops.play(g.bgm_handles[g.bgm_level], kit::PLAY_LOOP, true);
    g.bgm_switch = 0;
}

}  // namespace

// The truncations below give 254 at 100 % and differ between effects and music at
// 60 % (153 against 152); the tests pin both.
int se_kit_volume(int se_volume) { return static_cast<int>(se_volume * 2.55); }

int bgm_kit_volume(int bgm_volume, int fade) { return static_cast<int>(bgm_volume * 0.0255 * fade); }

void update_sound(Game& g) {
    const SoundOps& ops = sound_ops();
    play_effects(g, ops);
    const int music_volume = bgm_kit_volume(g.bgm_volume, g.bgm_fade);
    for (int level = 0; level < BGM_LEVELS; ++level)
        if (g.bgm_handles[level] != -1) ops.set_volume(g.bgm_handles[level], music_volume);
    switch_music(g, ops);
    if (g.bgm_fade_mode == MUSIC_FULL)
        g.bgm_fade = 100;
    else if (g.bgm_fade_mode == MUSIC_FADING && g.bgm_fade > 0)
        g.bgm_fade -= 1;
    g.bgm_last_level = g.bgm_level;
}

void load_chance_music(Game& g) {
    if (!valid_level(g.bgm_level)) return;
    const SoundOps& ops = sound_ops();
    char path[32];
    std::snprintf(path, sizeof path, "data/%d.mp3", g.bgm_level);
    // The tracks are long: keep them compressed and decode while they play.
    ops.set_creation_type(kit::SOUND_COMPRESSED);
    int handle = ops.load(path, 3);
    g.bgm_handles[g.bgm_level] = handle;
    ops.set_loop_start_ms(handle, bgm_loop_start_ms[g.bgm_level]);
    ops.set_creation_type(kit::SOUND_DECODE_AT_LOAD);
}

void delete_chance_music(Game& g, int level) {
    if (!valid_level(level)) return;
    if (g.bgm_handles[level] != -1) sound_ops().remove(g.bgm_handles[level]);
    g.bgm_handles[level] = -1;
}

}  // namespace korvane
