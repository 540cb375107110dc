// WAV files: a strict reader for PCM sounds and a writer for the mixed output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kit/os.h"

namespace kit {

struct WavPcm {
    int rate = 0;
    int channels = 0;              // 1 or 2
    std::vector<int16_t> samples;  // interleaved, 8-bit input widened to 16
};

// True for bytes that start like a RIFF WAVE file (whether or not it is intact).
bool looks_like_wav(const uint8_t* data, size_t size);
// Parses PCM 8/16-bit mono/stereo. Any size that does not fit the bytes, an
// unsupported format or a missing chunk gives false; so does a sound longer than
// MAX_SOUND_FRAMES, and then `refused` says so.
bool parse_wav(const uint8_t* data, size_t size, WavPcm& out, std::string* refused = nullptr);

// Writes signed 16-bit stereo frames to a WAV file, fixing the header sizes on close.
class WavWriter {
public:
    ~WavWriter() { close(); }
    bool open(const char* path, int rate);
    void write(const int16_t* stereo, int frames);
    // False when any of the sound failed to reach the file (a full disk): then
    // error() says why.
    bool close();
    bool is_open() const { return f_ != os::NO_FILE; }
    const std::string& error() const { return error_; }

private:
    void fail();
    os::Handle f_ = os::NO_FILE;
    std::string error_;
    uint32_t data_bytes_ = 0;
    int rate_ = 0;
};

}  // namespace kit
