// The kit's sound operations that the sound control uses, gathered so a test can put
// a recorder in their place.
#pragma once

namespace korvane {

struct SoundOps {
    void (*set_creation_type)(int type);
    int (*load)(const char* path, int buffers);
    void (*set_loop_start_ms)(int handle, int ms);
    void (*set_volume)(int handle, int volume);
    void (*play)(int handle, int type, bool from_start);
    void (*stop)(int handle);
    int (*is_playing)(int handle);
    void (*remove)(int handle);
};

// The kit's own operations.
const SoundOps& kit_sound_ops();
// The operations in use: the kit's unless a test swapped them.
SoundOps& sound_ops();

}  // namespace korvane
