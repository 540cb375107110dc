// The mixer's insides (kit internal): sound data, play buffers (voices) and the
// mixing of all of them into signed 16-bit stereo at the mixer rate. Not locked:
// kit/sound/sound.cpp serialises every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "kit/sound/mp3.h"

namespace kit::mixer {

constexpr int RATE = 44100;

// Volume 0..255 to an amplitude factor. A decibel curve: 255 is 0 dB, each step
// down takes 40/255 dB off (so 127 is about -20 dB and 1 is -39.8 dB), and 0 is
// silence. Equal volume steps sound like equal steps, so a fade moves evenly.
float volume_gain(int volume);

struct SoundData {
    int rate = RATE;
    std::vector<int16_t> pcm;         // stereo frames, when decoded at load
    std::vector<uint8_t> compressed;  // MP3 bytes, when decoded while playing
    int64_t length = 0;               // sample frames at `rate`
    int64_t loop_start = 0;           // sample frames at `rate`
    bool streamed() const { return !compressed.empty(); }
    // The frame a loop resumes at: the loop start when it lies inside the sound.
    int64_t loop_frame() const { return loop_start < length ? loop_start : 0; }
};

// A voice's view of its source: consecutive stereo frames, delivered in blocks,
// running on from the loop start after the end when looping.
class SourceCursor {
public:
    // count_only: a streamed source is not decoded, only its position is counted
    // (its frames read as silence).
    bool start(const SoundData& sound, bool loop, bool count_only = false);
    void set_loop(bool loop) { loop_ = loop; }
    bool next(float& left, float& right) {
        if (pos_ == len_ && !refill()) return false;
        left = block_[2 * pos_];
        right = block_[2 * pos_ + 1];
        ++pos_;
        return true;
    }
    // Moves on up to n frames without reading them; returns how many it moved.
    int64_t skip(int64_t n);

private:
    bool refill();
    bool refill_stream();

    const SoundData* sound_ = nullptr;
    bool loop_ = false;
    const int16_t* block_ = nullptr;
    size_t len_ = 0, pos_ = 0;
    bool wrapped_ = false;  // decoded sounds: the first block has been used up
    std::unique_ptr<Mp3Decoder> decoder_;
    std::vector<int16_t> buffer_;
    bool counting_ = false;  // a streamed source whose position is only counted
    int64_t count_pos_ = 0;  // that position, in source frames
};

// One play buffer: a cursor and a linear-interpolating resampler to the mixer rate.
class Voice {
public:
    bool start(const SoundData& sound, bool loop, bool count_only = false);
    void stop() { active_ = false; }
    bool active() const { return active_; }
    bool resumable() const { return resumable_; }
    void resume(bool loop);
    void set_stopped_by_caller() {
        resumable_ = active_;
        active_ = false;
    }
    uint64_t serial = 0;  // play order: the oldest voice is reused first
    // Adds `frames` frames times gain into acc (stereo floats).
    void mix_into(float* acc, int frames, float gain);
    // Moves the play position on exactly as mix_into would, making no samples.
    void skip(int frames);

private:
    SourceCursor cursor_;
    bool active_ = false;
    bool resumable_ = false;
    float a_[2] = {0, 0}, b_[2] = {0, 0};  // source frames around the play position
    bool b_is_end_ = false;
    uint64_t frac_ = 0;  // position between a and b, 32-bit fraction
    uint64_t step_ = 0;  // source frames per output frame, 32-bit fraction
};

struct Sound {
    std::unique_ptr<SoundData> data;
    std::vector<Voice> voices;
    int volume = 255;
};

class Mixer {
public:
    int add(std::unique_ptr<SoundData> data, int buffers);  // returns the handle
    Sound* find(int handle);
    void remove(int handle);
    void clear();
    void play(Sound& s, bool loop, bool from_start);
    void stop(Sound& s);
    bool playing(const Sound& s) const;
    bool any_playing() const;
    void mix(int16_t* out, int frames);
    // Off: mix only moves every play position on and writes silence (a headless
    // run that nobody listens to). Set before any sound plays.
    void set_samples(bool on) { samples_ = on; }

private:
    std::map<int, Sound> sounds_;  // ordered, so the sum is always taken in one order
    int next_handle_ = 1;          // handles are never reused: a stale one stays invalid
    uint64_t serial_ = 0;
    std::vector<float> acc_;
    bool samples_ = true;
};

}  // namespace kit::mixer
