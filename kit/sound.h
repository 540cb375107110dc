// Sound: MP3 and WAV sounds and the mixer (kit/sound/). The device pulls: its
// callback asks `mix` for samples under the mixer's lock. Without a device the frame
// loop asks for one frame's worth a frame (kit/clock.h FRAMES_PER_SECOND), so the
// mixer runs the same with a sound card, without one, and in tests; whether a sound
// is playing never depends on the device. A corrupt file never crashes or hangs.
#pragma once

#include <cstdint>

namespace kit {

enum SoundCreationType { SOUND_DECODE_AT_LOAD = 0, SOUND_COMPRESSED = 2 };
enum PlayType { PLAY_BACK = 1, PLAY_LOOP = 3 };

// Applies to the loads that follow: 0 decodes in full at load, 2 keeps the
// compressed bytes and decodes while playing.
void set_sound_creation_type(int type);
// MP3 or WAV through the file layer, with `buffers` play buffers (copies that may
// overlap). -1 on failure; a corrupt file never crashes or hangs.
int load_sound(const char* path, int buffers = 3);
void set_loop_start_ms(int handle, int ms);
// 0..255; see the mixer for the curve.
void set_volume(int handle, int volume);
void play_sound(int handle, int type, bool from_start = true);
void stop_sound(int handle);
// 1 while playing, 0 when not, -1 for an invalid handle.
int is_sound_playing(int handle);
// Whether any sound plays now (an output with nothing to play may rest).
bool any_sound_playing();
void delete_sound(int handle);
void release_all_sounds();
// For tests and tools: the sound's length in sample frames at its own rate, and
// that rate. -1 for a bad handle.
int64_t sound_length_frames(int handle);
int sound_source_rate(int handle);

// The mixer's output format: signed 16-bit stereo.
int mixer_rate();
// Mixes `frames` stereo frames into out (2 * frames samples), advancing playback.
void mix(int16_t* out, int frames);
// Off: mixing only moves playback on (positions and is-playing exactly as when
// mixing) and gives silence; for headless runs nobody listens to. Set before play.
void set_mix_samples(bool on);

// Output: a real device (returns false when there is none; the game then runs
// silent and playback still advances at each frame), or none at all (headless:
// advance_audio_frame moves playback on by exactly one frame's worth of samples).
bool open_audio_device();
void close_audio_device();
bool audio_device_open();
void advance_audio_frame();                // no device: mix one frame's worth (and write it to the WAV, if any)
bool set_audio_out(const char* wav_path);  // headless: keep the mixed output as a WAV
void close_audio_out();                    // says so when the file did not take all the sound
bool audio_out_failed();                   // true once a closed --audio-out file lost sound

}  // namespace kit
