// Placeholder until the mixer lands: silent.
#include "kit/sound.h"

#include <cstring>

namespace kit {
// Answers the sound calls with no mixer behind them: loading fails, queries report no sound, the
// audio device stays closed and the setters do nothing.
void set_sound_creation_type(int) {}
int load_sound(const char*, int) { return -1; }
void set_loop_start_ms(int, int) {}
void set_volume(int, int) {}
void play_sound(int, int, bool) {}
void stop_sound(int) {}
int is_sound_playing(int) { return -1; }
void delete_sound(int) {}
void release_all_sounds() {}
int mixer_rate() { return 44100; }
// Callers still get a defined buffer: 100 stereo frames clear 400 bytes. frames must not be
// negative, as it would turn into a huge size.
void mix(int16_t* out, int frames) { std::memset(out, 0, sizeof(int16_t) * 2 * frames); }
bool open_audio_device() { return false; }
void close_audio_device() {}
bool audio_device_open() { return false; }
void advance_audio_frame() {}
bool set_audio_out(const char*) { return false; }
void close_audio_out() {}
}  // namespace kit
namespace kit { int64_t sound_length_frames(int) { return -1; } int sound_source_rate(int) { return -1; } }
