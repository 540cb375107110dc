/*
 * Runs the sound code against recorded kit operations and compares the calls it makes, their order
 * and their values. A test sets the volumes, requests or music level in a Game, calls
 * update_sound, load_chance_music or a present hook, and reads the calls back with take(). Calls
 * pile up until they are taken, so setup calls are thrown away first where they would blur the
 * step under test. Effect handles start at 10 and handles of loaded tracks at 100, which tells the
 * two apart in the record.
 */
#include <gtest/gtest.h>

#include "kit/sound.h"
#include "present/sound.h"
#include "sound_recorder.h"

namespace korvane {
namespace {

struct SoundTest : ::testing::Test {
    SoundRecorder recorder;
    Game g;
    void SetUp() override {
        for (int slot = 0; slot < SE_SLOTS; ++slot) g.se_handles[slot] = 10 + slot;
        g.se_volume = 100;
        g.bgm_volume = 100;
        g.bgm_level = MUSIC_NONE;
        g.bgm_loaded_level = -1;
    }
    // What the entry into chance time at a level does on the music side.
    void reach_level(int level) {
        // The level comes first because load_chance_music picks the track from it. Setting
        // bgm_switch only asks for the change; the next update_sound carries it out.
        g.bgm_level = MusicLevel(level);
        load_chance_music(g);
        g.bgm_loaded_level = level;
        g.bgm_switch = 1;
    }
};

// The two scales are not interchangeable: 60 percent gives 153 for effects but 152 for music,
// while the other listed points agree. Full volume is 254, not 255.
TEST(SoundVolume, PercentagesBecomeKitVolumes) {
    struct {
        int percent, effect, music;
    } cases[] = {
        {0, 0, 0}, {5, 12, 12}, {10, 25, 25}, {50, 127, 127}, {60, 153, 152}, {95, 242, 242}, {100, 254, 254},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(se_kit_volume(c.percent), c.effect);
        EXPECT_EQ(bgm_kit_volume(c.percent, 100), c.music);
    }
}

TEST_F(SoundTest, EveryEffectGetsTheEffectVolumeEachFrame) {
    g.se_volume = 60;
    update_sound(g);
    auto volumes = SoundRecorder::take("volume");
    // No music is loaded here, so the nine calls are the effects' alone.
    ASSERT_EQ(volumes.size(), 9u);
    for (int slot = 0; slot < SE_SLOTS; ++slot) {
        EXPECT_EQ(volumes[slot].handle, 10 + slot);
        EXPECT_EQ(volumes[slot].value, 153);
    }
}

TEST_F(SoundTest, TwoRequestsInOneFramePlayOnceFromTheStart) {
    g.se_request[SE_STOP] = 1;
    g.se_request[SE_STOP] = 1;  // two reels stopping together
    update_sound(g);
    auto calls = SoundRecorder::take();
    std::vector<SoundCall> sounding;
    for (const auto& c : calls)
        if (c.op == "stop" || c.op == "play") sounding.push_back(c);
    // Handle 11 is 10 + SE_STOP. The stop comes before the play, so an effect that is still
    // sounding begins again.
    std::vector<SoundCall> want = {{"stop", 11, 0, ""}, {"play", 11, kit::PLAY_BACK, "start"}};
    EXPECT_EQ(sounding, want);
    EXPECT_EQ(g.se_request[SE_STOP], 0);

    // The request was cleared by the first update, so a second frame without a new request must
    // stay silent.
    update_sound(g);
    EXPECT_TRUE(SoundRecorder::take("play").empty());
}

TEST_F(SoundTest, TrackLoadsCompressedWithItsLoopStart) {
    const int loop_ms[3] = {20540, 0, 25297};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        g.bgm_level = MusicLevel(level);
        load_chance_music(g);
        auto calls = SoundRecorder::take();
        int h = g.bgm_handles[level];
        // The type call names no handle, so its place in the order is what counts: compressed is
        // set before the load, and decoding at load is put back afterwards for whatever is loaded
        // next.
        std::vector<SoundCall> want = {
            {"type", -1, kit::SOUND_COMPRESSED, ""},
            {"load", h, 3, "data/" + std::to_string(level) + ".mp3"},
            {"loop", h, loop_ms[level], ""},
            {"type", -1, kit::SOUND_DECODE_AT_LOAD, ""},
        };
        EXPECT_EQ(calls, want);
    }
}

TEST_F(SoundTest, RaisingTheLevelSwitchesTracksAndKeepingItLeavesThePlayingTrack) {
    reach_level(0);
    int level0 = g.bgm_handles[0];
    SoundRecorder::take();
    update_sound(g);
    EXPECT_EQ(SoundRecorder::take("play"), (std::vector<SoundCall>{{"play", level0, kit::PLAY_LOOP, "start"}}));

    reach_level(1);
    int level1 = g.bgm_handles[1];
    SoundRecorder::take();
    update_sound(g);
    auto calls = SoundRecorder::take();
    std::vector<SoundCall> switching;
    for (const auto& c : calls)
        if (c.op == "stop" || c.op == "play") switching.push_back(c);
    // The old track stops before the new one starts. With the recorder's handles this reads stop
    // 100, play 101.
    EXPECT_EQ(switching, (std::vector<SoundCall>{{"stop", level0, 0, ""}, {"play", level1, kit::PLAY_LOOP, "start"}}));

    // An extension that does not raise the level sets no switch: nothing restarts.
    for (int i = 0; i < 5; ++i) update_sound(g);
    EXPECT_TRUE(SoundRecorder::take("play").empty());
    EXPECT_TRUE(SoundRecorder::take("stop").empty());
}

TEST_F(SoundTest, MusicFadesOutOverOneHundredFramesAndFollowsTheVolumeSetting) {
    reach_level(0);
    const int h = g.bgm_handles[0];
    update_sound(g);
    g.bgm_fade_mode = MUSIC_FADING;
    std::vector<int> volumes;
    // The volume sent in frame n belongs to fade level 100 - n: 100 in frame 0, 99 in frame 1, 0
    // in frame 100. The last frame shows that the level stays at 0 and does not go below it.
    for (int frame = 0; frame < 102; ++frame) {
        // Set before the update, so the new setting already counts in frame 50, where the fade
        // level is 50 as well.
        if (frame == 50) g.bgm_volume = 50;
        SoundRecorder::take();
        update_sound(g);
        for (const auto& c : SoundRecorder::take("volume"))
            if (c.handle == h) volumes.push_back(c.value);
    }
    ASSERT_EQ(volumes.size(), 102u);
    EXPECT_EQ(volumes[0], 254);                      // the fade starts one frame later
    EXPECT_EQ(volumes[1], bgm_kit_volume(100, 99));  // 252
    EXPECT_EQ(volumes[50], bgm_kit_volume(50, 50));  // a volume change scales the faded level
    EXPECT_EQ(volumes[100], 0);
    EXPECT_EQ(volumes[101], 0);
    EXPECT_EQ(g.bgm_fade, 0);

    g.bgm_fade_mode = MUSIC_FULL;  // chance time over: full level for the next one
    update_sound(g);
    // The level returns to 100 in a single update; there is no fade in.
    EXPECT_EQ(g.bgm_fade, 100);
}

TEST_F(SoundTest, EndedChanceTimeDeletesTracksAndTheNextOneLoadsThemAgain) {
    reach_level(0);
    update_sound(g);
    reach_level(1);
    update_sound(g);
    // Kept now because deleting a track sets its handle in the Game to -1.
    const int old0 = g.bgm_handles[0], old1 = g.bgm_handles[1];
    SoundRecorder::take();

    // Must run while bgm_level still holds the highest level reached, as that bounds the loop:
    // here levels 0 and 1.
    for (int level = 0; level <= g.bgm_level; ++level) present_hooks().delete_chance_music(g, level);
    g.bgm_level = MUSIC_NONE;
    g.bgm_switch = 1;
    g.bgm_loaded_level = -1;
    update_sound(g);
    auto calls = SoundRecorder::take();
    std::vector<SoundCall> music;
    for (const auto& c : calls)
        if (c.op != "volume" && c.handle != -1) music.push_back(c);  // the kit ignores -1
    // The switch to no music must add neither a stop nor a play to the two deletes.
    EXPECT_EQ(music, (std::vector<SoundCall>{{"delete", old0, 0, ""}, {"delete", old1, 0, ""}}));
    EXPECT_EQ(g.bgm_handles[0], -1);
    EXPECT_EQ(g.bgm_handles[1], -1);

    reach_level(0);
    auto loads = SoundRecorder::take("load");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].path, "data/0.mp3");
    // The recorder does not reuse handles, so a fresh load gets 102 where the first one got 100.
    EXPECT_NE(g.bgm_handles[0], old0);
}

TEST_F(SoundTest, HooksAskWhetherTheEffectOfASlotIsPlaying) {
    SoundRecorder::playing = 1;
    EXPECT_EQ(present_hooks().sound_is_playing(g, SE_WIN3), 1);
    EXPECT_EQ(SoundRecorder::take(), (std::vector<SoundCall>{{"playing", 10 + SE_WIN3, 0, ""}}));
    SoundRecorder::playing = 0;
    EXPECT_EQ(present_hooks().sound_is_playing(g, SE_WIN3), 0);
    // SE_SLOTS is one past the last slot; the hook answers -1 for it, apart from 0 for silent and
    // 1 for playing.
    EXPECT_EQ(present_hooks().sound_is_playing(g, SE_SLOTS), -1);
}

TEST_F(SoundTest, HooksReachTheLampsAndTheMusic) {
    g.bgm_level = MUSIC_LEVEL_HIGH;
    present_hooks().load_chance_music(g);
    EXPECT_EQ(SoundRecorder::take("load").size(), 1u);
    present_hooks().set_lamp_colours_by_level(g, 2);
    EXPECT_EQ(g.lamps[1].green, 0);
    present_hooks().update_lamps(g, 5);
    EXPECT_EQ(g.lamp_pattern, 5);
}

}  // namespace
}  // namespace korvane
