// Small helpers for the sound tests: WAV fixtures written on the spot, and
// rendering the mixer's output headless.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/sound.h"
#include "temp_dir.h"

namespace sound_test {

inline void put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void put_tag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A PCM WAV file's bytes; samples are interleaved, 8-bit ones are stored unsigned.
inline std::vector<uint8_t> wav_bytes(int rate, int channels, int bits, const std::vector<int>& samples) {
    std::vector<uint8_t> data;
    for (int s : samples) put(data, bits == 8 ? static_cast<uint32_t>(s + 128) : static_cast<uint32_t>(s), bits / 8);
    std::vector<uint8_t> b;
    put_tag(b, "RIFF");
    put(b, static_cast<uint32_t>(36 + data.size()), 4);
    put_tag(b, "WAVE");
    put_tag(b, "fmt ");
    put(b, 16, 4);
    put(b, 1, 2);
    put(b, static_cast<uint32_t>(channels), 2);
    put(b, static_cast<uint32_t>(rate), 4);
    put(b, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    put(b, static_cast<uint32_t>(channels * bits / 8), 2);
    put(b, static_cast<uint32_t>(bits), 2);
    put_tag(b, "data");
    put(b, static_cast<uint32_t>(data.size()), 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Stereo 16-bit frames at the mixer rate whose left channel counts 1, 2, 3...
// and right channel is its negative: every frame is distinct, so any skipped or
// repeated frame shows.
inline std::vector<int> counting_frames(int frames) {
    std::vector<int> s;
    for (int i = 0; i < frames; ++i) {
        s.push_back(i + 1);
        s.push_back(-(i + 1));
    }
    return s;
}

inline std::vector<int16_t> render(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    kit::mix(out.data(), frames);
    return out;
}

// Every test starts and ends with no sounds loaded.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        kit::release_all_sounds();
        kit::set_sound_creation_type(kit::SOUND_DECODE_AT_LOAD);
    }
    int load_wav(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = dir.file(name);
        write_bytes(path, bytes);
        return kit::load_sound(path.c_str());
    }
    TempDir dir;
};

}  // namespace sound_test
