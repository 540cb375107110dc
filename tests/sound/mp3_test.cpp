// MP3 sounds: gapless lengths, streamed playback, seamless loops, corrupt files.
#include <filesystem>
#include <ostream>
#include <random>

#include "hostile_files.h"
#include "kit/limits.h"
#include "sound_helpers.h"

namespace sound_test {
namespace {

// Loads MP3 files through the kit, plays them headless and compares what the mixer renders with
// known lengths, with a sine's shape or with a second copy of the same sound. The fixture's load
// picks between decoding at load and streaming, and several tests run both ways so that the two
// must agree. Loop tests first render the decoded sound once as a reference, then map each output
// frame of the streamed loop back to a source frame. The last tests feed in damaged and overlong
// files, which must be refused or play to an end.
const std::string FIXTURES = std::string(KORVANE_BUILD_DIR) + "/fixtures/";
const std::string DATA = std::string(KORVANE_BUILD_DIR) + "/data/";

class Mp3Test : public SoundTest {
protected:
    // Skipping here keeps the test body from running, so no test below has to check for the
    // fixtures. Those that read DATA still check for their own files, which may be missing
    // separately.
    void SetUp() override {
        SoundTest::SetUp();
        if (!std::filesystem::exists(FIXTURES + "tone.mp3")) GTEST_SKIP() << "no MP3 fixtures in " << FIXTURES;
    }
    // The creation type is a setting shared by all loads, so it is set just before this one and
    // put back straight after, even when the load failed. A failed load's -1 is passed on to the
    // caller.
    int load(const std::string& path, int type) {
        kit::set_sound_creation_type(type);
        int h = kit::load_sound(path.c_str());
        kit::set_sound_creation_type(kit::SOUND_DECODE_AT_LOAD);
        return h;
    }
};

struct LengthCase {
    const char* file;
    int type;
    // Counted at the file's own rate, not at the mixer's.
    int64_t frames;
    int rate;
    friend std::ostream& operator<<(std::ostream& os, const LengthCase& c) {
        return os << c.file << (c.type == kit::SOUND_COMPRESSED ? " streamed" : " decoded");
    }
};

class Mp3LengthTest : public Mp3Test, public ::testing::WithParamInterface<LengthCase> {};

// The encoder's delay and padding are dropped: exactly the encoded samples remain.
TEST_P(Mp3LengthTest, DecodesToTheEncodedLength) {
    const LengthCase c = GetParam();
    int h = load(FIXTURES + c.file, c.type);
    ASSERT_GE(h, 0);
    EXPECT_EQ(kit::sound_length_frames(h), c.frames);
    EXPECT_EQ(kit::sound_source_rate(h), c.rate);
    // Played once, it sounds for exactly its length at the mixer rate.
    const int64_t out_frames = c.frames * kit::mixer_rate() / c.rate;
    kit::play_sound(h, kit::PLAY_BACK);
    // Stopping one frame short pins the length from both sides: the sound must still be playing
    // here and be over after one more frame. At a 44100 Hz mixer the 22050 frames of the mono
    // fixture last 22050 * 44100 / 22050 = 44100 output frames.
    render(static_cast<int>(out_frames - 1));
    EXPECT_EQ(kit::is_sound_playing(h), 1);
    render(1);
    EXPECT_EQ(kit::is_sound_playing(h), 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Mp3LengthTest,
                         ::testing::Values(LengthCase{"tone.mp3", kit::SOUND_DECODE_AT_LOAD, 88200, 44100},
                                           LengthCase{"tone.mp3", kit::SOUND_COMPRESSED, 88200, 44100},
                                           LengthCase{"tone_mono_22050.mp3", kit::SOUND_DECODE_AT_LOAD, 22050, 22050},
                                           LengthCase{"tone_mono_22050.mp3", kit::SOUND_COMPRESSED, 22050, 22050}));

TEST_F(Mp3Test, ToneIsAnAudibleSineOnBothSides) {
    int h = load(FIXTURES + "tone.mp3", kit::SOUND_DECODE_AT_LOAD);
    kit::play_sound(h, kit::PLAY_BACK);
    std::vector<int16_t> out = render(44100);
    for (int side : {0, 1}) {
        int peak = 0, crossings = 0;
        for (int i = 1; i < 44100; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(out[2 * i + side])));
            // Compares a sample with the one before it on the same side, which is why i starts at
            // 1. Zero counts as positive, so -5, 0, 5 is one crossing and not two.
            if ((out[2 * i - 2 + side] < 0) != (out[2 * i + side] < 0)) ++crossings;
        }
        EXPECT_GT(peak, 1000) << "side " << side;
        EXPECT_NEAR(crossings, 880, 10) << "side " << side;  // 440 Hz: two crossings per cycle
    }
}

// The streamed copy (decoded while it plays) sounds exactly like the one decoded
// at load, loop seam included: after the end it continues from the loop start.
TEST_F(Mp3Test, StreamedLoopMatchesTheDecodedSoundAcrossTheSeam) {
    const std::string file = FIXTURES + "tone.mp3";
    int whole = load(file, kit::SOUND_DECODE_AT_LOAD);
    int streamed = load(file, kit::SOUND_COMPRESSED);
    ASSERT_GE(whole, 0);
    ASSERT_GE(streamed, 0);
    kit::play_sound(whole, kit::PLAY_BACK);
    // The reference takes the whole sound, so that copy has ended before the streamed one starts.
    // Were it still playing, the mixer would add the two together.
    std::vector<int16_t> ref = render(88200);
    // 750 ms at 44100 Hz is frame 33075, which leaves a loop of 88200 - 33075 = 55125 frames.
    const int loop_ms = 750, loop_start = 33075;
    kit::set_loop_start_ms(streamed, loop_ms);
    kit::play_sound(streamed, kit::PLAY_LOOP);
    // The first pass, two full loops and 100 frames more, so the seam is crossed three times: at
    // output frames 88200, 143325 and 198450.
    std::vector<int16_t> out = render(88200 + 2 * (88200 - loop_start) + 100);
    for (int i = 0; i < static_cast<int>(out.size()) / 2; ++i) {
        // Output frame 88200 maps to source 33075, frame 143324 to the last one, 88199, and frame
        // 143325 to 33075 again.
        int src = i < 88200 ? i : loop_start + (i - 88200) % (88200 - loop_start);
        ASSERT_EQ(out[2 * i], ref[2 * src]) << "output frame " << i;
        ASSERT_EQ(out[2 * i + 1], ref[2 * src + 1]) << "output frame " << i;
    }
    EXPECT_EQ(kit::is_sound_playing(streamed), 1);
}

struct TrackCase {
    // Also the name of the track's file: level 2 plays 2.mp3.
    int level;
    int loop_ms;
    friend std::ostream& operator<<(std::ostream& os, const TrackCase& c) {
        return os << "level " << c.level << ", loop at " << c.loop_ms << " ms";
    }
};

class TrackLoopTest : public Mp3Test, public ::testing::WithParamInterface<TrackCase> {};

// The game's chance-time tracks loop from their loop points, sample for sample.
TEST_P(TrackLoopTest, TrackRepeatsFromItsLoopPoint) {
    const TrackCase c = GetParam();
    const std::string file = DATA + std::to_string(c.level) + ".mp3";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file;
    int whole = load(file, kit::SOUND_DECODE_AT_LOAD);
    int streamed = load(file, kit::SOUND_COMPRESSED);
    ASSERT_GE(streamed, 0);
    const int rate = kit::sound_source_rate(streamed);
    // With equal rates one output frame is one source frame, so samples can be compared exactly,
    // with no resampling in between.
    ASSERT_EQ(rate, kit::mixer_rate());
    const int64_t length = kit::sound_length_frames(streamed);
    ASSERT_EQ(length, kit::sound_length_frames(whole));
    // The check after the seam reads one second on from the loop start without wrapping round. The
    // latest loop point is 25297 ms, so a track of 35 s or more keeps those reads inside the
    // reference.
    EXPECT_GE(length, 35 * rate);
    // Part frames are dropped: 25297 ms at 44100 Hz is 1115597.7, so frame 1115597.
    const int64_t loop_start = int64_t{c.loop_ms} * rate / 1000;

    kit::play_sound(whole, kit::PLAY_BACK);
    std::vector<int16_t> ref = render(static_cast<int>(length));
    kit::set_loop_start_ms(streamed, c.loop_ms);
    kit::play_sound(streamed, kit::PLAY_LOOP);
    const int tail = 2000, after = 44100;
    // Plays up to 2000 frames before the end and drops the result, as only the stretch around the
    // seam is compared.
    render(static_cast<int>(length - tail));
    std::vector<int16_t> seam = render(tail + after);
    for (int i = 0; i < tail + after; ++i) {
        // Frame 0 of the seam is source length - 2000, and frame 2000 is the loop start. The
        // failure message counts from the end, so a negative number there means a mismatch before
        // the loop.
        int64_t src = i < tail ? length - tail + i : loop_start + (i - tail);
        ASSERT_EQ(seam[2 * i], ref[2 * src]) << "frame " << i - tail << " after the end";
        ASSERT_EQ(seam[2 * i + 1], ref[2 * src + 1]) << "frame " << i - tail << " after the end";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TrackLoopTest,
                         ::testing::Values(TrackCase{0, 20540}, TrackCase{1, 0}, TrackCase{2, 25297}));

// Whatever the bytes, loading gives -1 or a sound that plays out and stops.
TEST_F(Mp3Test, CorruptFilesNeverCrashOrHang) {
    std::vector<uint8_t> tone = read_bytes(FIXTURES + "tone.mp3");
    // A fixed seed gives the same noise on each run, so a failing file number can be reproduced.
    std::mt19937 rng(7);
    std::vector<std::vector<uint8_t>> files = {{}, {0xFF}, {0xFF, 0xFB, 0x90, 0x00}};
    for (size_t cut : {4ul, 200ul, 1000ul, tone.size() / 2, tone.size() - 1})
        files.emplace_back(tone.begin(), tone.begin() + static_cast<long>(cut));
    for (int i = 0; i < 20; ++i) {
        std::vector<uint8_t> noise(1 + rng() % 50000);
        for (uint8_t& b : noise) b = static_cast<uint8_t>(rng());
        files.push_back(noise);
    }
    std::vector<uint8_t> scrambled = tone;  // frames intact, audio data damaged
    // XOR with a nonzero value changes each byte it touches. Starting at 1000 leaves the beginning
    // of the file as it was.
    for (size_t i = 1000; i < scrambled.size(); i += 97) scrambled[i] ^= 0x5A;
    files.push_back(scrambled);

    const std::string path = dir.file("corrupt.mp3");
    for (size_t f = 0; f < files.size(); ++f) {
        write_bytes(path, files[f]);
        for (int type : {kit::SOUND_DECODE_AT_LOAD, kit::SOUND_COMPRESSED}) {
            int h = load(path, type);
            // Refusing a damaged file is a good outcome too. Only a sound that did load has to
            // prove that it ends.
            if (h < 0) continue;
            kit::play_sound(h, kit::PLAY_LOOP);
            render(4096);
            kit::stop_sound(h);
            kit::play_sound(h, kit::PLAY_BACK);
            // Played once, since a loop would not end by itself. The bound of 200 * 4096 = 819200
            // frames, over 18 s at 44100 Hz, turns a sound that goes on for ever into a failure
            // below instead of a hang.
            for (int i = 0; i < 200 && kit::is_sound_playing(h) == 1; ++i) render(4096);
            EXPECT_EQ(kit::is_sound_playing(h), 0) << "file " << f << " type " << type;
            kit::delete_sound(h);
        }
    }
    EXPECT_EQ(load(dir.file("absent.mp3"), kit::SOUND_COMPRESSED), -1);
}

// The game's longest sound effect played 45 times over (137 s): refused from a scan
// of its frames (its first header speaks of 3 s), decoded or streamed.
TEST_F(Mp3Test, SoundsLongerThanTheLimitAreRefused) {
    std::vector<uint8_t> one = read_bytes(DATA + "bonus.mp3");
    if (one.empty()) GTEST_SKIP() << "no generated data in " << DATA;
    const std::string path = dir.file("long.mp3");
    write_bytes(path, repeated(one, 45));
    EXPECT_EQ(load(path, kit::SOUND_DECODE_AT_LOAD), -1);
    EXPECT_EQ(kit::refusal_of(path), "137 s of sound, over the 130 s limit");
    EXPECT_EQ(load(path, kit::SOUND_COMPRESSED), -1);
    EXPECT_EQ(kit::refusal_of(path), "137 s of sound, over the 130 s limit");
    // The limit must not catch the game's own music, so a real long track still has to load.
    EXPECT_GE(load(DATA + "0.mp3", kit::SOUND_COMPRESSED), 0) << "the longest music";
}

// 8 KB of an MP3 whose header claims two million frames: refused from the header,
// before anything is decoded (the fuzzing starts from this file too).
TEST_F(Mp3Test, AHeaderClaimingHoursIsRefusedAtOnce) {
    // This file comes from the source tree, not from the build's fixtures. The 54782 s in the
    // message are a little over 15 hours.
    const std::string path = std::string(KORVANE_SOURCE_DIR) + "/tests/fuzz-seeds/sound_fuzz/claims_hours.mp3";
    EXPECT_EQ(load(path, kit::SOUND_DECODE_AT_LOAD), -1);
    EXPECT_EQ(kit::refusal_of(path), "54782 s of sound, over the 130 s limit");
}

}  // namespace
}  // namespace sound_test
