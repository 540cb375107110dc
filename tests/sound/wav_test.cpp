// WAV loading (strict about sizes) and the --audio-out file.
#include <gmock/gmock.h>

#include <filesystem>

#include "kit/limits.h"
#include "kit/sound/wav.h"
#include "sound_helpers.h"

using ::testing::HasSubstr;

namespace sound_test {
namespace {

// Builds WAV files byte by byte, loads them through the kit and checks the length, rate and
// rendered samples, or the -1 and the reason given for a refusal. Broken and overlong files are
// made by patching the plain 44-byte header of wav_bytes at fixed offsets. The audio-out tests go
// the other way: frames mixed headless are written to a file, which is parsed again and compared.
// There the order matters: the output is opened before the frames advance, and closed before the
// file is read or its failure asked for.
class WavTest : public SoundTest {};

TEST_F(WavTest, EightBitMonoIsWidenedAndPlaysOnBothSides) {
    int h = load_wav("u8.wav", wav_bytes(44100, 1, 8, {-128, 0, 127, 64}));
    ASSERT_GE(h, 0);
    EXPECT_EQ(kit::sound_length_frames(h), 4);
    kit::play_sound(h, kit::PLAY_BACK);
    // Each sample is scaled by 256 and appears twice, left and right: 127 becomes 32512, 64
    // becomes 16384 and -128 the lowest 16-bit value.
    EXPECT_EQ(render(4), (std::vector<int16_t>{-32768, -32768, 0, 0, 32512, 32512, 16384, 16384}));
}

TEST_F(WavTest, SixteenBitStereoKeepsItsChannels) {
    int h = load_wav("s16.wav", wav_bytes(48000, 2, 16, {100, -200, 32767, -32768}));
    ASSERT_GE(h, 0);
    EXPECT_EQ(kit::sound_length_frames(h), 2);
    EXPECT_EQ(kit::sound_source_rate(h), 48000);
    kit::play_sound(h, kit::PLAY_BACK);
    // Only the first frame is compared: it falls exactly on a source frame, while later ones at
    // 48000 Hz lie between two.
    std::vector<int16_t> out = render(1);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[1], -200);
}

TEST_F(WavTest, ChunksBeforeTheDataAreSkippedWithTheirPadding) {
    std::vector<uint8_t> b = wav_bytes(44100, 1, 16, {7, 8, 9});
    // An odd-sized "LIST" chunk (plus its pad byte) between fmt and data.
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the data chunk starts: 12 bytes of RIFF header, then 8 + 16 of fmt. The
    // list's size field says 3 and leaves out the pad byte, so a reader that ignored the padding
    // would look for the next chunk one byte early.
    b.insert(b.begin() + 36, list.begin(), list.end());
    // Changing the low byte is enough: the size grows from 42 to 54, with no carry.
    b[4] = static_cast<uint8_t>(b[4] + list.size());
    int h = load_wav("list.wav", b);
    ASSERT_GE(h, 0);
    EXPECT_EQ(kit::sound_length_frames(h), 3);
}

// Each broken file gives -1 rather than reading past its end.
TEST_F(WavTest, BrokenFilesGiveMinusOne) {
    const std::vector<uint8_t> good = wav_bytes(44100, 2, 16, {1, 2, 3, 4});
    // Overwrites bytes in a copy of the good file without changing its size, so each patched case
    // is wrong in one field only. The patch must fit inside the file's 52 bytes.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    // The offsets below follow the header's layout. At 40, for example, the data size becomes 64
    // although 8 bytes follow, and at 32 the block size becomes 3 where two 16-bit channels need
    // 4.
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
    // Three video frames of 735 are 2205 stereo frames. The sound fills the first 2000, and the
    // rest must be written as silence rather than left out.
    ASSERT_EQ(pcm.samples.size(), 3u * 735 * 2);
    EXPECT_EQ(pcm.samples[0], 1);
    EXPECT_EQ(pcm.samples[2 * 1999 + 1], -2000);
    EXPECT_EQ(pcm.samples[2 * 2000], 0);
    EXPECT_FALSE(kit::set_audio_out(dir.file("no/such/folder/out.wav").c_str()));
}

// 8-bit mono at 44.1 kHz: a frame a byte, so the longest sound allowed is a file
// of 5.5 MB; one frame more is refused before it is widened.
TEST_F(WavTest, SoundsLongerThanTheLimitAreRefused) {
    auto put_size = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // Starts from a header with no samples and appends bytes of 128, which is silence in unsigned
    // 8-bit. Both size fields then have to be patched, or the file would be refused as broken and
    // not for its length.
    auto of_frames = [&](int64_t frames) {
        std::vector<uint8_t> b = wav_bytes(44100, 1, 8, {});
        b.resize(b.size() + static_cast<size_t>(frames), 128);
        put_size(b, 4, static_cast<uint32_t>(b.size() - 8));
        put_size(b, 40, static_cast<uint32_t>(frames));
        return b;
    };
    int h = load_wav("longest.wav", of_frames(kit::MAX_SOUND_FRAMES));
    ASSERT_GE(h, 0);
    EXPECT_EQ(kit::sound_length_frames(h), kit::MAX_SOUND_FRAMES);
    kit::release_all_sounds();
    EXPECT_EQ(load_wav("longer.wav", of_frames(kit::MAX_SOUND_FRAMES + 1)), -1);
    // The message gives whole seconds, so a single frame too many still reads as 130 s.
    EXPECT_EQ(kit::refusal_of(dir.file("longer.wav")), "130 s of sound, over the 130 s limit");
    // A file larger than any sound of the game is refused before it is read.
    write_bytes(dir.file("large.wav"), wav_bytes(44100, 1, 8, {0}));
    // The header still describes one sample, so it is the size of the file that gets it refused,
    // not the length of its sound.
    std::filesystem::resize_file(dir.file("large.wav"), kit::MAX_MEDIA_FILE_BYTES + 1);
    EXPECT_EQ(kit::load_sound(dir.file("large.wav").c_str()), -1);
    EXPECT_EQ(kit::refusal_of(dir.file("large.wav")), "over 8 MB");
}

// A full disk: every write fails, and closing says so.
TEST_F(WavTest, AudioOutOntoAFullDiskFails) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // Opening /dev/full succeeds and only writing to it fails, so the error cannot show up here.
    ASSERT_TRUE(kit::set_audio_out("/dev/full"));
    for (int i = 0; i < 120; ++i) kit::advance_audio_frame();
    // Capturing starts just before the close, so the message has to come from closing.
    testing::internal::CaptureStderr();
    kit::close_audio_out();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(kit::audio_out_failed());
    EXPECT_THAT(said, HasSubstr("the sound was not all written to /dev/full: No space left on device")) << said;
    // Opening a new output must clear the failure left by the last one.
    ASSERT_TRUE(kit::set_audio_out(dir.file("out.wav").c_str()));
    kit::close_audio_out();
    EXPECT_FALSE(kit::audio_out_failed());
}

}  // namespace
}  // namespace sound_test
