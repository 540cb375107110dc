// Playback rendered headless: buffers, loops, stop, delete, volume, is-playing.
#include <ostream>

#include "sound_helpers.h"

namespace sound_test {
namespace {

using kit::PLAY_BACK;
using kit::PLAY_LOOP;

constexpr int N = 1000;

class MixerTest : public SoundTest {
protected:
    int counting() { return load_wav("count.wav", wav_bytes(44100, 2, 16, counting_frames(N))); }
    // A constant level, so that overlapping copies add up to a known sum.
    int constant(int level, int frames) {
        return load_wav("flat" + std::to_string(level) + ".wav",
                        wav_bytes(44100, 1, 16, std::vector<int>(static_cast<size_t>(frames), level)));
    }
};

TEST_F(MixerTest, PlaysOnceFrameForFrameThenFallsSilent) {
    int h = counting();
    ASSERT_GE(h, 0);
    kit::play_sound(h, PLAY_BACK);
    std::vector<int16_t> out = render(N - 1);
    for (int i = 0; i < N - 1; ++i) {
        ASSERT_EQ(out[2 * i], i + 1) << "frame " << i;
        ASSERT_EQ(out[2 * i + 1], -(i + 1)) << "frame " << i;
    }
    EXPECT_EQ(kit::is_sound_playing(h), 1);
    EXPECT_TRUE(kit::any_sound_playing());
    out = render(1);
    EXPECT_EQ(out[0], N);
    EXPECT_EQ(kit::is_sound_playing(h), 0);
    EXPECT_FALSE(kit::any_sound_playing());
    out = render(10);
    EXPECT_EQ(out, std::vector<int16_t>(20, 0));
}

struct LoopCase {
    int rate;
    int loop_ms;
    friend std::ostream& operator<<(std::ostream& os, const LoopCase& c) {
        return os << c.rate << " Hz, loop at " << c.loop_ms << " ms";
    }
};

class LoopTest : public MixerTest, public ::testing::WithParamInterface<LoopCase> {};

// After the end, playback resumes at the loop start L (in frames at the sound's own
// rate) with no frame dropped or repeated. At half the mixer rate, every second
// output frame lands exactly on a source frame.
TEST_P(LoopTest, LoopRepeatsFromTheLoopStartWithoutAGap) {
    const LoopCase c = GetParam();
    int h = load_wav("loop.wav", wav_bytes(c.rate, 2, 16, counting_frames(N)));
    ASSERT_GE(h, 0);
    kit::set_loop_start_ms(h, c.loop_ms);
    const int loop_start = static_cast<int>(int64_t{c.loop_ms} * c.rate / 1000);
    kit::play_sound(h, PLAY_LOOP);
    const int per_source = 44100 / c.rate;
    std::vector<int16_t> out = render(3 * N * per_source);
    int expected = 1;
    for (int src = 0; src < 3 * N - 2 * loop_start; ++src) {
        ASSERT_EQ(out[2 * src * per_source], expected) << "source frame " << src;
        ASSERT_EQ(out[2 * src * per_source + 1], -expected) << "source frame " << src;
        expected = expected == N ? loop_start + 1 : expected + 1;
    }
    EXPECT_EQ(kit::is_sound_playing(h), 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, LoopTest,
                         ::testing::Values(LoopCase{44100, 10}, LoopCase{44100, 0}, LoopCase{22050, 20},
                                           LoopCase{44100, 22}));

TEST_F(MixerTest, LoopStartPastTheEndLoopsTheWholeSound) {
    int h = counting();
    kit::set_loop_start_ms(h, 60000);
    kit::play_sound(h, PLAY_LOOP);
    std::vector<int16_t> out = render(N + 2);
    EXPECT_EQ(out[2 * N], 1);
    EXPECT_EQ(out[2 * N + 2], 2);
}

TEST_F(MixerTest, ThreeOverlappingPlaysAddUp) {
    int h = constant(1000, 500);
    kit::play_sound(h, PLAY_BACK);
    EXPECT_EQ(render(100)[0], 1000);
    kit::play_sound(h, PLAY_BACK);
    EXPECT_EQ(render(100)[0], 2000);
    kit::play_sound(h, PLAY_BACK);
    std::vector<int16_t> out = render(500);
    EXPECT_EQ(out[0], 3000);
    EXPECT_EQ(out[2 * 299], 3000);
    EXPECT_EQ(out[2 * 300], 2000);  // the first copy ended after its 500 frames
    EXPECT_EQ(out[2 * 399], 2000);
    EXPECT_EQ(out[2 * 400], 1000);
    EXPECT_EQ(out[2 * 499], 1000);
    EXPECT_EQ(kit::is_sound_playing(h), 0);
}

TEST_F(MixerTest, AFourthPlayRestartsTheOldestBuffer) {
    int h = constant(1000, 500);
    for (int i = 0; i < 3; ++i) {
        kit::play_sound(h, PLAY_BACK);
        render(100);
    }
    kit::play_sound(h, PLAY_BACK);  // copies now began 200, 100 and 0 frames ago
    std::vector<int16_t> out = render(500);
    EXPECT_EQ(out[0], 3000);
    EXPECT_EQ(out[2 * 299], 3000);
    EXPECT_EQ(out[2 * 300], 2000);  // the copy started 200 frames ago ends
    EXPECT_EQ(out[2 * 400], 1000);
    EXPECT_EQ(out[2 * 499], 1000);  // the restarted copy runs its full 500 frames
    EXPECT_EQ(render(1)[0], 0);
}

TEST_F(MixerTest, StopSilencesEveryBuffer) {
    int h = constant(1000, 5000);
    kit::play_sound(h, PLAY_BACK);
    kit::play_sound(h, PLAY_LOOP);
    render(10);
    kit::stop_sound(h);
    EXPECT_EQ(kit::is_sound_playing(h), 0);
    EXPECT_EQ(render(50), std::vector<int16_t>(100, 0));
    kit::play_sound(h, PLAY_BACK);
    EXPECT_EQ(render(1)[0], 1000);
}

TEST_F(MixerTest, PlayWithoutRestartResumesWhereStopLeftOff) {
    int h = counting();
    kit::play_sound(h, PLAY_BACK);
    render(300);
    kit::stop_sound(h);
    kit::play_sound(h, PLAY_BACK, false);
    EXPECT_EQ(render(1)[0], 301);
}

TEST_F(MixerTest, DeletedHandleIsInvalidAndNeverReused) {
    int h = constant(1000, 5000);
    kit::play_sound(h, PLAY_LOOP);
    kit::delete_sound(h);
    EXPECT_EQ(kit::is_sound_playing(h), -1);
    EXPECT_EQ(kit::sound_length_frames(h), -1);
    EXPECT_EQ(render(10), std::vector<int16_t>(20, 0));
    int again = constant(500, 10);
    EXPECT_NE(again, h);
    kit::play_sound(h, PLAY_BACK);  // the stale handle must not reach the new sound
    EXPECT_EQ(kit::is_sound_playing(again), 0);
}

TEST_F(MixerTest, IsPlayingOnValidFinishedAndInvalidHandles) {
    int h = constant(1000, 100);
    EXPECT_EQ(kit::is_sound_playing(h), 0);
    kit::play_sound(h, PLAY_BACK);
    EXPECT_EQ(kit::is_sound_playing(h), 1);
    render(100);
    EXPECT_EQ(kit::is_sound_playing(h), 0);
    for (int bad : {-1, -7, h + 1000}) EXPECT_EQ(kit::is_sound_playing(bad), -1) << bad;
}

TEST_F(MixerTest, OperationsOnInvalidHandlesDoNothing) {
    for (int bad : {-1, 12345}) {
        kit::set_volume(bad, 100);
        kit::set_loop_start_ms(bad, 10);
        kit::play_sound(bad, PLAY_LOOP);
        kit::stop_sound(bad);
        kit::delete_sound(bad);
        EXPECT_EQ(kit::sound_length_frames(bad), -1);
        EXPECT_EQ(kit::sound_source_rate(bad), -1);
    }
    EXPECT_EQ(render(4), std::vector<int16_t>(8, 0));
}

// The curve: 255 is full level, each step down is 40/255 dB, 0 is silence.
TEST_F(MixerTest, VolumeFollowsTheDecibelCurve) {
    int h = constant(20000, 5000);
    struct Case {
        int volume;
        int expected;
    } cases[] = {{255, 20000}, {254, 19642}, {153, 3170}, {127, 1982}, {12, 248}, {1, 204}, {0, 0}};
    for (const Case& c : cases) {
        kit::set_volume(h, c.volume);
        kit::play_sound(h, PLAY_BACK);
        EXPECT_NEAR(render(1)[0], c.expected, 1) << "volume " << c.volume;
        kit::stop_sound(h);
    }
    // Out-of-range volumes clamp.
    kit::set_volume(h, 400);
    kit::play_sound(h, PLAY_BACK);
    EXPECT_EQ(render(1)[0], 20000);
}

TEST_F(MixerTest, VolumeChangesApplyToSoundsAlreadyPlaying) {
    int h = constant(10000, 5000);
    kit::play_sound(h, PLAY_BACK);
    render(10);
    kit::set_volume(h, 0);
    EXPECT_EQ(render(1)[0], 0);
    EXPECT_EQ(kit::is_sound_playing(h), 1);  // silent, but still running
}

TEST_F(MixerTest, LoudSumsClipInsteadOfWrapping) {
    int up = constant(30000, 100);
    int down = constant(-30000, 100);
    kit::play_sound(up, PLAY_BACK);
    kit::play_sound(up, PLAY_BACK);
    EXPECT_EQ(render(1)[0], 32767);
    kit::stop_sound(up);
    kit::play_sound(down, PLAY_BACK);
    kit::play_sound(down, PLAY_BACK);
    EXPECT_EQ(render(1)[1], -32768);
}

TEST_F(MixerTest, OtherRatesAreResampledAndMonoFillsBothSides) {
    // 11025 Hz mono ramp: 100 source frames last 400 output frames, interpolated.
    std::vector<int> ramp;
    for (int i = 0; i < 100; ++i) ramp.push_back(i * 100);
    int h = load_wav("slow.wav", wav_bytes(11025, 1, 16, ramp));
    ASSERT_GE(h, 0);
    EXPECT_EQ(kit::sound_source_rate(h), 11025);
    EXPECT_EQ(kit::sound_length_frames(h), 100);
    kit::play_sound(h, PLAY_BACK);
    std::vector<int16_t> out = render(399);
    EXPECT_EQ(kit::is_sound_playing(h), 1);
    EXPECT_EQ(out[2 * 40], 1000);
    EXPECT_EQ(out[2 * 41], 1025);
    EXPECT_EQ(out[2 * 42 + 1], 1050);
    render(1);
    EXPECT_EQ(kit::is_sound_playing(h), 0);
}

TEST_F(MixerTest, HeadlessPlaybackAdvancesOneVideoFrameAtATime) {
    ASSERT_FALSE(kit::audio_device_open());
    int h = constant(1000, 2 * 735);
    kit::play_sound(h, PLAY_BACK);
    kit::advance_audio_frame();
    EXPECT_EQ(kit::is_sound_playing(h), 1);
    kit::advance_audio_frame();
    EXPECT_EQ(kit::is_sound_playing(h), 0);
}

// A busy mix (sources at three rates, resampled, looped, ending mid-frame, at three
// volumes, rendered in frames of uneven length) always adds up to the same samples:
// its checksum was taken from the mixer as first written, before the loops were
// made faster, and any change to the arithmetic or its order shows here.
TEST_F(MixerTest, BusyMixGivesTheSameSamplesAsEver) {
    std::vector<int> handles;
    const int rates[] = {22050, 44100, 32000, 11025, 48000};
    for (int k = 0; k < 5; ++k) {
        std::vector<int> samples;
        for (int i = 0; i < 3000 + 977 * k; ++i) samples.push_back(((i * (37 + 11 * k)) % 20000) - 10000);
        handles.push_back(load_wav("busy" + std::to_string(k) + ".wav", wav_bytes(rates[k], 1 + k % 2, 16, samples)));
        ASSERT_GE(handles.back(), 0);
        kit::set_volume(handles.back(), 255 - 60 * (k % 3));
        kit::play_sound(handles.back(), k % 2 == 0 ? PLAY_LOOP : PLAY_BACK);
    }
    uint64_t sum = 1469598103934665603u;  // FNV-1a over every sample
    for (int f = 0; f < 40; ++f)
        for (int16_t v : render(735 + (f * 131) % 400)) sum = (sum ^ static_cast<uint16_t>(v)) * 1099511628211u;
    EXPECT_EQ(sum, 14741550396984021320u);
}

}  // namespace
}  // namespace sound_test
