/*
 * Turns a Buffer into a complete file in memory and then saves it in one go. Both writers take
 * 16-bit samples from to_pcm16, collect their bytes in a vector and pass that to write_file, so a
 * failed encoding does not touch the disk. write_mp3 depends on the order of its LAME calls:
 * settings, lame_init_params, the samples, the flush and last the tag frame.
 */
#include "encode.h"

#include <lame/lame.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace assetgen {
namespace {

bool write_file(const std::string& path, const void* data, size_t size) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    return f && std::fwrite(data, 1, size, f.get()) == size;
}

// Low byte first, as WAV needs: 0x1234 is stored as 34 12.
void put16(std::vector<unsigned char>& v, unsigned x) {
    v.push_back(x & 0xff);
    v.push_back((x >> 8) & 0xff);
}
void put32(std::vector<unsigned char>& v, unsigned x) {
    put16(v, x & 0xffff);
    put16(v, x >> 16);
}

}  // namespace

bool write_mp3(const Buffer& b, const std::string& path, int rate, bool mono, int kbps) {
    std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> gf(lame_init(), &lame_close);
    if (!gf) return false;
    lame_set_in_samplerate(gf.get(), rate);
    lame_set_out_samplerate(gf.get(), rate);
    lame_set_num_channels(gf.get(), mono ? 1 : 2);
    lame_set_mode(gf.get(), mono ? MONO : JOINT_STEREO);
    lame_set_brate(gf.get(), kbps);
    lame_set_quality(gf.get(), 5);
    // The tag frame carries the encoder delay and padding; no ID3 tags (nothing
    // that could vary between runs).
    lame_set_bWriteVbrTag(gf.get(), 1);
    lame_set_write_id3tag_automatic(gf.get(), 0);
    if (lame_init_params(gf.get()) < 0) return false;

    std::vector<int16_t> pcm = to_pcm16(b, mono);
    const int64_t frames = b.frames();
    std::vector<unsigned char> out;
    // LAME's worst case for one call is 1.25 times the samples per channel plus 7200 bytes, here
    // 17440. Change this together with step.
    std::vector<unsigned char> chunk(static_cast<size_t>(1.25 * 8192 + 7200));
    const int64_t step = 8192;
    for (int64_t i = 0; i < frames; i += step) {
        int n = static_cast<int>(std::min(step, frames - i));
        // i and n count frames, so the interleaved stereo data starts at 2 * i while mono starts
        // at i.
        int got = mono ? lame_encode_buffer(gf.get(), pcm.data() + i, nullptr, n, chunk.data(), chunk.size())
                       : lame_encode_buffer_interleaved(gf.get(), pcm.data() + 2 * i, n, chunk.data(), chunk.size());
        if (got < 0) return false;
        out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    }
    int got = lame_encode_flush(gf.get(), chunk.data(), chunk.size());
    if (got < 0) return false;
    out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    // LAME left the first frame as room for the tag: fill it in now.
    std::vector<unsigned char> tag(4096);
    size_t tag_size = lame_get_lametag_frame(gf.get(), tag.data(), tag.size());
    // Without a tag, or with one longer than the output, the copy below would have nothing valid
    // to do, so the call fails.
    if (tag_size == 0 || tag_size > out.size()) return false;
    std::copy(tag.begin(), tag.begin() + tag_size, out.begin());
    return write_file(path, out.data(), out.size());
}

bool write_wav(const Buffer& b, const std::string& path, int rate, bool mono) {
    std::vector<int16_t> pcm = to_pcm16(b, mono);
    const unsigned channels = mono ? 1 : 2, bytes = static_cast<unsigned>(pcm.size() * 2);
    std::vector<unsigned char> v;
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36: 1000
    // stereo frames give 4000 + 36.
    put32(v, 36 + bytes);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(v, 16);
    put16(v, 1);  // PCM
    put16(v, channels);
    put32(v, rate);
    put32(v, rate * channels * 2);
    put16(v, channels * 2);
    put16(v, 16);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    put32(v, bytes);
    for (int16_t s : pcm) put16(v, static_cast<uint16_t>(s));
    return write_file(path, v.data(), v.size());
}

}  // namespace assetgen
