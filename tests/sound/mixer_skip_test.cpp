// Mixing without samples (a headless run nobody listens to) must move every play
// position on exactly as mixing does: the same is-playing answer at every frame,
// the same point when a stopped sound resumes or a loop comes round.
#include <filesystem>
#include <ostream>

#include "sound_helpers.h"

namespace sound_test {
namespace {

const std::string FIXTURES = std::string(KORVANE_BUILD_DIR) + "/fixtures/";
const std::string DATA = std::string(KORVANE_BUILD_DIR) + "/data/";
constexpr int FRAME = 735;  // one video frame at 60 frames a second

enum Action { PLAY, LOOP, STOP, RESUME };
struct Step {
    int frame;
    Action what;
};

struct SkipCase {
    const char* name;
    std::string file;  // empty: a generated WAV of `wav_frames` at `wav_rate`
    int wav_rate = 44100, wav_frames = 0;
    bool streamed = false;
    int loop_ms = 0;
    std::vector<Step> steps;
    int frames = 0;
    friend std::ostream& operator<<(std::ostream& os, const SkipCase& c) { return os << c.name; }
};

class MixerSkipTest : public SoundTest, public ::testing::WithParamInterface<SkipCase> {
protected:
    void TearDown() override {
        kit::set_mix_samples(true);
        SoundTest::TearDown();
    }
    // is-playing after each frame; the last entry is a rendered frame's first sample
    // once resumed or looped (0 when samples are off).
    std::vector<int> timeline(const SkipCase& c, bool samples) {
        reset();
        kit::set_mix_samples(samples);
        kit::set_sound_creation_type(c.streamed ? kit::SOUND_COMPRESSED : kit::SOUND_DECODE_AT_LOAD);
        int h = c.file.empty() ? load_wav("s.wav", wav_bytes(c.wav_rate, 2, 16, counting_frames(c.wav_frames)))
                               : kit::load_sound(c.file.c_str(), 3);
        kit::set_sound_creation_type(kit::SOUND_DECODE_AT_LOAD);
        EXPECT_GE(h, 0) << c.file;
        if (c.loop_ms) kit::set_loop_start_ms(h, c.loop_ms);
        std::vector<int> out;
        for (int f = 0; f < c.frames; ++f) {
            for (const Step& s : c.steps) {
                if (s.frame != f) continue;
                if (s.what == PLAY) kit::play_sound(h, kit::PLAY_BACK);
                if (s.what == LOOP) kit::play_sound(h, kit::PLAY_LOOP);
                if (s.what == STOP) kit::stop_sound(h);
                if (s.what == RESUME) kit::play_sound(h, kit::PLAY_BACK, false);
            }
            render(FRAME);
            out.push_back(kit::is_sound_playing(h));
        }
        return out;
    }
};

TEST_P(MixerSkipTest, PositionsAndIsPlayingMoveOnAsWhenMixing) {
    const SkipCase& c = GetParam();
    if (!c.file.empty() && !std::filesystem::exists(c.file)) GTEST_SKIP() << "no " << c.file;
    std::vector<int> mixed = timeline(c, true);
    std::vector<int> skipped = timeline(c, false);
    EXPECT_EQ(mixed, skipped);
    // Each case lets some sound end while the test watches.
    EXPECT_NE(std::find(mixed.begin(), mixed.end(), 0), mixed.end());
}

INSTANTIATE_TEST_SUITE_P(
    Mixer, MixerSkipTest,
    ::testing::Values(
        SkipCase{"OnceAtTheMixerRate", "", 44100, 10000, false, 0, {{0, PLAY}}, 20},
        SkipCase{"OnceAtHalfTheRate", "", 22050, 7001, false, 0, {{0, PLAY}}, 30},
        SkipCase{"OverlappingCopies", "", 44100, 5000, false, 0, {{0, PLAY}, {2, PLAY}, {3, PLAY}, {4, PLAY}}, 20},
        SkipCase{"StoppedAndResumed", "", 22050, 9000, false, 0, {{0, PLAY}, {5, STOP}, {9, RESUME}}, 40},
        SkipCase{"LoopStoppedResumedThenOnce", "", 44100, 3000, false, 30, {{0, LOOP}, {12, STOP}, {14, RESUME}}, 25},
        SkipCase{"StreamedOnce", FIXTURES + "tone_mono_22050.mp3", 0, 0, true, 0, {{0, PLAY}}, 70},
        SkipCase{"StreamedLoopStoppedResumed",
                 FIXTURES + "tone.mp3",
                 0,
                 0,
                 true,
                 500,
                 {{0, LOOP}, {150, STOP}, {152, RESUME}, {230, STOP}},
                 240},
        SkipCase{"Fanfare", DATA + "win2.mp3", 0, 0, false, 0, {{0, PLAY}}, 600},
        SkipCase{"ChanceMusicStreamed", DATA + "1.mp3", 0, 0, true, 0, {{0, PLAY}, {100, STOP}, {110, RESUME}}, 400}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sound_test
