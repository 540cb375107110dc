/*
 * Checks how held arrow keys change the options page's volumes and game speed through menu_update.
 * The tests write hold counts into g.key_hold, run one menu frame and compare the settings in g.
 * The row in g.menu_cursor picks the setting: 0 is the effect volume, 1 the music volume, 2 the
 * speed, and 4 has none.
 */
#include "menu_fixture.h"

namespace korvane::test {
namespace {

using namespace kit;

class Options : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Entry 2 of the main page leads to page number 3, so the two numbers differ.
        open_page(2);
        ASSERT_EQ(g.menu_page, 3);
    }
    // One menu frame with the arrow keys held for these counts.
    void hold(int left, int right) {
        // Counts from the previous call would otherwise still act in this frame.
        for (auto& k : g.key_hold) k = 0;
        g.key_hold[KEY_LEFT] = left;
        g.key_hold[KEY_RIGHT] = right;
        menu_update(g);
    }
};

TEST_F(Options, HoldingRightRepeatsAfterAPauseAndStopsAtTheTop) {
    g.se_volume = 0;
    std::vector<int> steps;
    for (int n = 1; n <= 200; ++n) {
        int before = g.se_volume;
        hold(0, n);
        if (g.se_volume != before) steps.push_back(n);
    }
    std::vector<int> expected = {1};
    // A step is due at count 1, then at 30 and each 5 counts after that. Twenty steps of 5 take
    // the volume from 0 to 100, the last at count 120; the loop runs on to 200 to show that
    // nothing follows.
    for (int n = 30; expected.size() < 20; n += 5) expected.push_back(n);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(g.se_volume, 100);
}

TEST_F(Options, LeftWinsOverRightWhateverTheCounts) {
    g.menu_cursor = 1;
    g.bgm_volume = 50;
    hold(2, 1);  // Left held but not due: nothing, and Right is not looked at
    EXPECT_EQ(g.bgm_volume, 50);
    hold(1, 1);
    EXPECT_EQ(g.bgm_volume, 45);
    hold(0, 1);
    EXPECT_EQ(g.bgm_volume, 50);
}

struct StepCase {
    int row, se, bgm, speed, left, right, se_after, bgm_after, speed_after;
};

class OptionsStep : public Options, public ::testing::WithParamInterface<StepCase> {};

TEST_P(OptionsStep, OneStep) {
    const StepCase& c = GetParam();
    g.menu_cursor = c.row;
    g.se_volume = c.se;
    g.bgm_volume = c.bgm;
    g.play.game_speed = GameSpeed(c.speed);
    hold(c.left, c.right);
    EXPECT_EQ(g.se_volume, c.se_after);
    EXPECT_EQ(g.bgm_volume, c.bgm_after);
    EXPECT_EQ(g.play.game_speed, c.speed_after);
}

// A step that would pass an end is dropped, not shortened: 98 + 5 leaves 98 and 3 - 5 leaves 3.
// Speed numbers grow toward slow, so Left adds 1 up to 2 and Right takes 1 off down to 0. A speed
// of 5 can come down to 4 but does not rise.
INSTANTIATE_TEST_SUITE_P(
    Menu, OptionsStep,
    ::testing::Values(StepCase{0, 0, 50, 1, 1, 0, 0, 50, 1},      // nothing below 0
                      StepCase{0, 100, 50, 1, 0, 1, 100, 50, 1},  // nothing above 100
                      StepCase{0, 98, 50, 1, 0, 1, 98, 50, 1},    // a restored odd value cannot rise
                      StepCase{0, 98, 50, 1, 1, 0, 93, 50, 1},    // but keeps its remainder going down
                      StepCase{1, 50, 3, 1, 1, 0, 50, 3, 1}, StepCase{1, 50, 3, 1, 0, 35, 50, 8, 1},
                      StepCase{1, 50, 20, 1, 0, 31, 50, 20, 1},  // between repeats
                      StepCase{2, 50, 50, 1, 1, 0, 50, 50, 2},   // Left: slower
                      StepCase{2, 50, 50, 2, 1, 0, 50, 50, 2},
                      StepCase{2, 50, 50, 1, 0, 1, 50, 50, 0},  // Right: quicker
                      StepCase{2, 50, 50, 0, 0, 1, 50, 50, 0}, StepCase{2, 50, 50, 5, 0, 1, 50, 50, 4},
                      StepCase{2, 50, 50, 5, 1, 0, 50, 50, 5}, StepCase{4, 50, 50, 1, 1, 0, 50, 50, 1}));

TEST_F(Options, SettingsFollowHeldKeysEvenWhenAnotherKeyWasHandled) {
    g.menu_cursor = 0;
    g.se_volume = 50;
    for (auto& k : g.key_hold) k = 0;
    g.key_hold[KEY_UP] = 1;  // moves the cursor to row 4 first
    g.key_hold[KEY_LEFT] = 35;
    menu_update(g);
    EXPECT_EQ(g.menu_cursor, 4);
    EXPECT_EQ(g.se_volume, 50);  // row 4 has no setting
    g.key_hold[KEY_UP] = 0;
    // Down wraps from row 4 to row 0, and Left still stands at 35, a count at which a step is due,
    // so the new row's volume drops in the same frame.
    g.key_hold[KEY_DOWN] = 1;
    menu_update(g);
    EXPECT_EQ(g.menu_cursor, 0);
    EXPECT_EQ(g.se_volume, 45);
}

TEST_F(Options, NoStepOnceTheBackRowStartedTheClosing) {
    g.menu_cursor = 4;
    g.se_volume = 50;
    for (auto& k : g.key_hold) k = 0;
    g.key_hold[KEY_SPACE] = 1;
    // 30 is a count at which a step would be due.
    g.key_hold[KEY_RIGHT] = 30;
    menu_update(g);
    EXPECT_EQ(g.menu_pending, 1);
    EXPECT_EQ(g.se_volume, 50);
}

}  // namespace
}  // namespace korvane::test
