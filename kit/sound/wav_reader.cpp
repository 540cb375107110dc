// A small RIFF reader: walks the chunks, checking each size against the bytes left.
#include <cstring>
#include <string>

#include "kit/limits.h"
#include "kit/sound/wav.h"

namespace kit {

namespace {

// Checks that the bytes form a RIFF WAVE file and turns its PCM into 16-bit samples. parse_wav
// walks the chunks in file order: parse_fmt has to accept a format before the sample data turns
// up, convert then widens the samples, and the walk ends there. Sizes read from the file are
// compared with the bytes left before they are used. Numbers are put together byte by byte, so
// host byte order and alignment do not matter.
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

struct Format {
    int channels = 0, rate = 0, bits = 0, block = 0;
};

bool parse_fmt(const uint8_t* p, uint32_t size, Format& f) {
    if (size < 16) return false;
    uint16_t tag = u16(p);
    if (tag == FORMAT_EXTENSIBLE) {
        // The sub-format GUID starts with the plain format tag.
        if (size < 40 || u16(p + 24) != FORMAT_PCM) return false;
    } else if (tag != FORMAT_PCM) {
        return false;
    }
    f.channels = u16(p + 2);
    uint32_t rate = u32(p + 4);
    f.block = u16(p + 12);
    f.bits = u16(p + 14);
    if (f.channels < 1 || f.channels > 2) return false;
    if (f.bits != 8 && f.bits != 16) return false;
    if (rate < 1000 || rate > 384000) return false;
    // 16-bit stereo must give 2 * 16 / 8 = 4. This also keeps block above zero, and parse_wav
    // divides by it.
    if (f.block != f.channels * f.bits / 8) return false;
    f.rate = static_cast<int>(rate);
    return true;
}

void convert(const uint8_t* p, size_t frames, const Format& f, std::vector<int16_t>& out) {
    size_t n = frames * static_cast<size_t>(f.channels);
    out.resize(n);
    if (f.bits == 8) {
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>((p[i] - 128) * 256);
    } else {
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(u16(p + 2 * i));
    }
}

}  // namespace

bool looks_like_wav(const uint8_t* data, size_t size) {
    return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0;
}

bool parse_wav(const uint8_t* data, size_t size, WavPcm& out, std::string* refused) {
    if (!data || !looks_like_wav(data, size)) return false;
    uint32_t riff_size = u32(data + 4);
    // The size counts from byte 8, so it includes the 4 bytes of "WAVE". The subtraction cannot
    // wrap, as looks_like_wav asked for 12 bytes.
    if (riff_size < 4 || riff_size > size - 8) return false;
    size_t end = 8 + static_cast<size_t>(riff_size);
    size_t pos = 12;
    Format fmt;
    bool have_fmt = false;
    while (end - pos >= 8) {
        const uint8_t* chunk = data + pos;
        uint32_t chunk_size = u32(chunk + 4);
        // Compared by subtraction, because adding a huge chunk_size to pos could wrap where size_t
        // is 32 bits.
        if (chunk_size > end - pos - 8) return false;
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!parse_fmt(body, chunk_size, fmt)) return false;
            have_fmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!have_fmt) return false;
            // A trailing partial frame is dropped rather than read past.
            size_t frames = chunk_size / static_cast<size_t>(fmt.block);
            // Tested before convert, so an overlong sound never gets its sample buffer.
            if (static_cast<int64_t>(frames) > MAX_SOUND_FRAMES) {
                if (refused) *refused = sound_refusal(static_cast<int64_t>(frames), fmt.rate);
                return false;
            }
            convert(body, frames, fmt, out.samples);
            out.rate = fmt.rate;
            out.channels = fmt.channels;
            return true;
        }
        // Chunks are padded to even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        pos += 8 + static_cast<size_t>(chunk_size) + (chunk_size & 1);
        // The pad byte may lie just past end; without this test end - pos would wrap and the loop
        // would run on.
        if (pos > end) return false;
    }
    return false;
}

}  // namespace kit
