/*
 * Calls the shell's per-frame functions directly on a bare Game, with no game loop behind them. A
 * test first feeds one frame of keys through hold(), which updates the counts in key_hold, and
 * then calls the function under test on the same Game. Order matters, because a fresh press and a
 * held key differ only in how many frames came before. Chance is scripted, so both the outcome and
 * the draws asked for can be checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "kit/keys.h"
#include "rules/scripted_random.h"
#include "shell/frame.h"
#include "state/game.h"
#include "temp_dir.h"

using namespace korvane;
using korvane::test::ScriptedRandom;

namespace {

// One call is one frame. Keys not listed are up, so an empty list releases everything, and a key
// listed in successive calls counts as held.
void hold(Game& g, std::initializer_list<int> keys) {
    uint8_t k[256] = {};
    for (int key : keys) k[key] = 1;
    sample_keyboard(g, k);
}

}  // namespace

TEST(Frame, KeyHoldCountsConsecutiveFrames) {
    Game g;
    for (int i = 1; i <= 4; ++i) {
        hold(g, {kit::KEY_SPACE});
        EXPECT_EQ(g.key_hold[kit::KEY_SPACE], i);
    }
    hold(g, {});
    EXPECT_EQ(g.key_hold[kit::KEY_SPACE], 0);
}

TEST(Frame, EscapeIsLatchedUntilTheRoundWaitsForABetOrTheNextChanceGame) {
    Game g;
    g.scene = SCENE_SLOT_GAME;
    g.round_phase = PHASE_SPIN;
    hold(g, {kit::KEY_ESCAPE});
    global_keys_before_scene(g);
    EXPECT_TRUE(g.exit_request);
    for (RoundPhase phase : {PHASE_SPIN, PHASE_PAY, PHASE_RESET, PHASE_CHANCE_IN, PHASE_CHANCE_OUT}) {
        g.round_phase = phase;
        EXPECT_FALSE(quit_rule(g)) << phase;
    }
    // Escape is released and the key pass runs again, yet the request must survive: the same Game
    // may quit as soon as the phase is PHASE_BET or PHASE_NEXT.
    hold(g, {});
    global_keys_before_scene(g);
    for (RoundPhase phase : {PHASE_BET, PHASE_NEXT}) {
        g.round_phase = phase;
        EXPECT_TRUE(quit_rule(g)) << phase;
    }
}

TEST(Frame, CtrlAAndEscape) {
    struct Case {
        int scene, menu_page;
        bool toggles;
    };
    // Scene 2 toggles on menu page 0 but not on page 3, where the same three keys set exit_request
    // instead.
    for (const Case& c : {Case{1, 0, true}, Case{2, 0, true}, Case{2, 3, false}}) {
        Game g;
        g.scene = static_cast<Scene>(c.scene);
        g.menu_page = static_cast<MenuPage>(c.menu_page);
        hold(g, {kit::KEY_LCONTROL, kit::KEY_A, kit::KEY_ESCAPE});
        global_keys_before_scene(g);
        EXPECT_EQ(g.play.auto_play, c.toggles ? 1 : 0);
        EXPECT_EQ(g.exit_request, !c.toggles);  // Escape is looked at only without a toggle
    }
    Game g;
    g.scene = SCENE_SLOT_GAME;
    g.play.auto_play = AUTO_PLAY_ON;
    hold(g, {kit::KEY_RCONTROL, kit::KEY_A});
    global_keys_before_scene(g);
    EXPECT_EQ(g.play.auto_play, 0);
    hold(g, {kit::KEY_RCONTROL, kit::KEY_A});  // held, not pressed again
    global_keys_before_scene(g);
    EXPECT_EQ(g.play.auto_play, 0);
}

TEST(Frame, VolumeKeys) {
    Game g;
    g.se_volume = 100;
    g.bgm_volume = 35;
    std::vector<std::pair<int, int>> seen;
    // Held keys repeat on every frame, 5 points a step. seen[i] is the state after i + 1 steps: 35
    // reaches 0 at seen[6], 100 at seen[19], and the music staying at 0 must not stop the other
    // volume.
    for (int i = 0; i < 21; ++i) {
        hold(g, {kit::KEY_LCONTROL, kit::KEY_J});
        global_keys_after_scene(g);
        seen.push_back({g.se_volume, g.bgm_volume});
    }
    EXPECT_EQ(seen[0], std::make_pair(95, 30));
    EXPECT_EQ(seen[1], std::make_pair(90, 25));
    EXPECT_EQ(seen[6], std::make_pair(65, 0));
    EXPECT_EQ(seen[7], std::make_pair(60, 0));
    EXPECT_EQ(seen[19], std::make_pair(0, 0));

    struct Case {
        int se, bgm;
        std::initializer_list<int> keys;
        int want_se, want_bgm;
    };
    // Each volume is judged on its own, and a step that would pass 0 or 100 is dropped whole, not
    // clamped: 97 stays 97 while 3 rises to 8.
    const Case cases[] = {
        {50, 50, {kit::KEY_LCONTROL, kit::KEY_J, kit::KEY_K}, 45, 45},  // both: only down
        {97, 3, {kit::KEY_RCONTROL, kit::KEY_K}, 97, 8},                // above 95 is not raised
        {97, 3, {kit::KEY_RCONTROL, kit::KEY_J}, 92, 3},                // below 5 is not lowered
        {50, 50, {kit::KEY_K}, 50, 50},                                 // no Ctrl
    };
    for (const Case& c : cases) {
        Game h;
        h.se_volume = c.se;
        h.bgm_volume = c.bgm;
        hold(h, c.keys);
        global_keys_after_scene(h);
        EXPECT_EQ(h.se_volume, c.want_se);
        EXPECT_EQ(h.bgm_volume, c.want_bgm);
    }
}

TEST(Frame, SettingRepickIsRareAndNeverInChanceTime) {
    // Answers are handed out in order: 0 to the draw bounded by 108000 lets the repick happen,
    // then 22 to the second draw gives setting 6. The bounds list records what each draw asked
    // for.
    ScriptedRandom rng{0, 22};
    Game g;
    g.rng = &rng;
    g.play.machine_setting = 2;
    maybe_repick_setting(g);
    EXPECT_EQ(g.play.machine_setting, 6);
    EXPECT_EQ(rng.bounds, (std::vector<int>{108000, 22}));

    // Cleared so that the next check sees this call's draws alone. In chance time the first draw
    // is still made, but even a winning 0 leads to no second one.
    rng.bounds.clear();
    rng.push({0});
    g.play.chance_time = 1;
    maybe_repick_setting(g);
    EXPECT_EQ(g.play.machine_setting, 6);
    EXPECT_EQ(rng.bounds, (std::vector<int>{108000}));

    rng.bounds.clear();
    // A 1 misses, so the second draw is not made outside chance time either.
    rng.push({1});
    g.play.chance_time = 0;
    maybe_repick_setting(g);
    EXPECT_EQ(rng.bounds, (std::vector<int>{108000}));
}

TEST(Frame, ScreenshotsAreNumberedOnePerPress) {
    TempDir dir;
    // Screenshots land in the working directory, so the test moves into the temporary folder and
    // goes back before the checks, which use full paths.
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    Game g;
    g.screenshot_count = 7;
    for (int frame = 0; frame < 3; ++frame) {  // held for three frames: one file
        hold(g, {kit::KEY_P});
        take_screenshot(g);
    }
    // The frame without P ends the hold, so the next P is a new press. The counter names the next
    // file: 7 and 8 are written and it stops at 9.
    hold(g, {});
    take_screenshot(g);
    hold(g, {kit::KEY_P});
    take_screenshot(g);
    std::filesystem::current_path(old);
    EXPECT_EQ(g.screenshot_count, 9);
    EXPECT_TRUE(std::filesystem::exists(dir.file("korvane7.bmp")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("korvane8.bmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("korvane9.bmp")));
}
