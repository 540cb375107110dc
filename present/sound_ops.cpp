/*
 * Gathers the kit's sound calls in a constant table and a changeable copy of it.
 */
#include "present/sound_ops.h"

#include "kit/sound.h"

namespace korvane {

const SoundOps& kit_sound_ops() {
    // Entries match the SoundOps fields by position.
    static const SoundOps ops{
        kit::set_sound_creation_type,
        [](const char* path, int buffers) { return kit::load_sound(path, buffers); },
        kit::set_loop_start_ms,
        kit::set_volume,
        kit::play_sound,
        kit::stop_sound,
        kit::is_sound_playing,
        kit::delete_sound,
    };
    return ops;
}

SoundOps& sound_ops() {
    // A copy: swapping entries leaves kit_sound_ops() intact.
    static SoundOps ops = kit_sound_ops();
    return ops;
}

}  // namespace korvane
