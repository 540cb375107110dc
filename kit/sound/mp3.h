// MP3 decoding through libmpg123 over bytes in memory: gapless (the LAME tag's
// encoder delay and padding are dropped), always signed 16-bit stereo out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace kit {

class Mp3Decoder {
public:
    Mp3Decoder() = default;
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // The bytes must outlive the decoder. False when no MPEG audio is found.
    bool open(const uint8_t* data, size_t size);
    int rate() const { return rate_; }
    // Exact length in sample frames (scans the stream once); -1 when unknown.
    int64_t length();
    // The length from the header, or guessed from the file size; -1 when unknown.
    int64_t estimated_length();
    // Decodes up to `frames` stereo frames; 0 at the end or on an error.
    size_t read(int16_t* stereo, size_t frames);
    // Positions the decoder at a sample frame of the gapless stream.
    bool seek(int64_t frame);

    // Reader callbacks for libmpg123 (public for the C interface only).
    long read_bytes(void* buf, size_t n);
    int64_t seek_bytes(int64_t offset, int whence);

private:
    mpg123_handle_struct* mh_ = nullptr;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    int rate_ = 0;
    bool failed_ = false;
};

// Decodes a whole MP3 into stereo frames; false when nothing decodes, or when it
// is longer than MAX_SOUND_FRAMES (then `refused` says so).
bool decode_mp3(const uint8_t* data, size_t size, std::vector<int16_t>& stereo, int& rate,
                std::string* refused = nullptr);

}  // namespace kit
