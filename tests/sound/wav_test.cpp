// WAV loading (strict about sizes) and the --audio-out file.
#include "kit/wav.h"
#include "sound_helpers.h"

namespace sound_test {
namespace {

class WavTest : public SoundTest {};

TEST_F(WavTest, EightBitMonoIsWidenedAndPlaysOnBothSides) {
    int h = load_wav("u8.wav", wav_bytes(44100, 1, 8, {-128, 0, 127, 64}));
    ASSERT_GE(h, 0);
    EXPECT_EQ(kit::sound_length_frames(h), 4);
    kit::play_sound(h, kit::PLAY_BACK);
    EXPECT_EQ(render(4), (std::vector<int16_t>{-32768, -32768, 0, 0, 32512, 32512, 16384, 16384}));
}

TEST_F(WavTest, SixteenBitStereoKeepsItsChannels) {
    int h = load_wav("s16.wav", wav_bytes(48000, 2, 16, {100, -200, 32767, -32768}));
    ASSERT_GE(h, 0);
    EXPECT_EQ(kit::sound_length_frames(h), 2);
    EXPECT_EQ(kit::sound_source_rate(h), 48000);
    kit::play_sound(h, kit::PLAY_BACK);
    std::vector<int16_t> out = render(1);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[1], -200);
}

TEST_F(WavTest, ChunksBeforeTheDataAreSkippedWithTheirPadding) {
    std::vector<uint8_t> b = wav_bytes(44100, 1, 16, {7, 8, 9});
    // An odd-sized "LIST" chunk (plus its pad byte) between fmt and data.
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    b.insert(b.begin() + 36, list.begin(), list.end());
    b[4] = static_cast<uint8_t>(b[4] + list.size());
    int h = load_wav("list.wav", b);
    ASSERT_GE(h, 0);
    EXPECT_EQ(kit::sound_length_frames(h), 3);
}

// Each broken file gives -1 rather than reading past its end.
TEST_F(WavTest, BrokenFilesGiveMinusOne) {
    const std::vector<uint8_t> good = wav_bytes(44100, 2, 16, {1, 2, 3, 4});
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"cut inside the data", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"riff size past the end", with(4, {0xFF, 0xFF, 0, 0})},
        {"data size past the end", with(40, {0x40, 0, 0, 0})},
        {"fmt size past the end", with(16, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"fmt too short", with(16, {8, 0, 0, 0})},
        {"float samples", with(20, {3, 0})},
        {"three channels", with(22, {3, 0})},
        {"24-bit samples", with(34, {24, 0})},
        {"zero rate", with(24, {0, 0, 0, 0})},
        {"block size wrong", with(32, {3, 0})},
        {"no fmt chunk", with(12, {'j', 'u', 'n', 'k'})},
        {"no data chunk", with(36, {'j', 'u', 'n', 'k'})},
    };
    for (const Case& c : cases) EXPECT_EQ(load_wav("bad.wav", c.bytes), -1) << c.what;
    EXPECT_EQ(kit::load_sound(dir.file("missing.wav").c_str()), -1);
}

TEST_F(WavTest, AudioOutKeepsEveryHeadlessFrame) {
    int h = load_wav("count.wav", wav_bytes(44100, 2, 16, counting_frames(2000)));
    const std::string out = dir.file("out.wav");
    ASSERT_TRUE(kit::set_audio_out(out.c_str()));
    kit::play_sound(h, kit::PLAY_BACK);
    for (int i = 0; i < 3; ++i) kit::advance_audio_frame();
    kit::close_audio_out();
    std::vector<uint8_t> bytes = read_bytes(out);
    kit::WavPcm pcm;
    ASSERT_TRUE(kit::parse_wav(bytes.data(), bytes.size(), pcm));
    EXPECT_EQ(pcm.rate, 44100);
    EXPECT_EQ(pcm.channels, 2);
    ASSERT_EQ(pcm.samples.size(), 3u * 735 * 2);
    EXPECT_EQ(pcm.samples[0], 1);
    EXPECT_EQ(pcm.samples[2 * 1999 + 1], -2000);
    EXPECT_EQ(pcm.samples[2 * 2000], 0);
    EXPECT_FALSE(kit::set_audio_out(dir.file("no/such/folder/out.wav").c_str()));
}

}  // namespace
}  // namespace sound_test
