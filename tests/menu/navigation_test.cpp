/*
 * Drives the menu with key presses and checks where the cursors, pages, window and scene end up,
 * from its opening to the return to the slot game. A test opens the menu or one of its pages
 * through the fixture, then sends keys: frame plays one frame, press also waits until the window
 * has come to rest. Main entries 0 to 4 open pages 1 to 5, so open_page(2) lands on page 3, and
 * entry 5 closes the menu. While the window closes, menu_pending holds what was asked for, 1 for a
 * page change and 2 for leaving.
 */
#include "menu_fixture.h"

#include "rules/lottery.h"
#include "shell/frame.h"

namespace korvane::test {
namespace {

using namespace kit;

TEST_F(MenuTest, MainCursorWrapsBothWays) {
    open_menu();
    settle();
    frame({KEY_UP});
    EXPECT_EQ(g.main_cursor, 5);
    frame({KEY_DOWN});
    EXPECT_EQ(g.main_cursor, 0);
    frame({KEY_DOWN});
    EXPECT_EQ(g.main_cursor, 1);
}

TEST_F(MenuTest, KeysWhileTheWindowMovesAreDroppedNotQueued) {
    open_menu();
    // The window is already marked as moving by open_menu, so both keys arrive during the opening.
    // Were they queued, settle would play them and the cursor or the page would change.
    frame({KEY_DOWN});  // first frame of the opening
    frame({KEY_SPACE});
    settle();
    EXPECT_EQ(g.main_cursor, 0);
    EXPECT_EQ(g.menu_page, 0);
    EXPECT_EQ(g.menu_pending, 0);

    frame({KEY_Z});  // starts closing the menu
    ASSERT_EQ(g.menu_window, WINDOW_MOVING);
    frame({KEY_DOWN});
    frame({KEY_SPACE});
    EXPECT_EQ(g.main_cursor, 0);
    EXPECT_EQ(g.menu_pending, 2);
    settle();
    EXPECT_EQ(g.scene, 1);
}

// Several keys in one frame: only the first in the order Up, Down, Left, Right, Z,
// Space counts, even when it does nothing on the page.
struct KeyOrderCase {
    std::vector<int> keys;
    int main_cursor;
    int pending;
};

class KeyOrder : public MenuTest, public ::testing::WithParamInterface<KeyOrderCase> {};

TEST_P(KeyOrder, FirstKeyWins) {
    open_menu();
    settle();
    g.main_cursor = 1;
    for (auto& k : g.key_hold) k = 0;
    for (int k : GetParam().keys) g.key_hold[k] = 1;
    menu_update(g);
    EXPECT_EQ(g.main_cursor, GetParam().main_cursor);
    EXPECT_EQ(g.menu_pending, GetParam().pending);
}

// Each case starts on entry 1. Up, Down and Z together move to 0 and request nothing. Left does
// nothing on this page yet still uses up the frame, so the Z beside it is lost and the result
// stays 1, 0.
INSTANTIATE_TEST_SUITE_P(Menu, KeyOrder,
                         ::testing::Values(KeyOrderCase{{KEY_UP, KEY_DOWN, KEY_Z}, 0, 0},
                                           KeyOrderCase{{KEY_DOWN, KEY_SPACE}, 2, 0},
                                           KeyOrderCase{{KEY_LEFT, KEY_Z}, 1, 0},
                                           KeyOrderCase{{KEY_RIGHT, KEY_SPACE}, 1, 0},
                                           KeyOrderCase{{KEY_Z, KEY_SPACE}, 1, 2}, KeyOrderCase{{KEY_SPACE}, 1, 1}));

TEST_F(MenuTest, HeldKeysDoNotRepeatInTheMenu) {
    open_menu();
    settle();
    for (auto& k : g.key_hold) k = 0;
    // A hold value of 1 is a new press; 30 is a key still held down, so the cursor stays on 0.
    g.key_hold[KEY_DOWN] = 30;
    menu_update(g);
    EXPECT_EQ(g.main_cursor, 0);
}

TEST_F(MenuTest, ZOnTheMainPageLeavesAndTheNextOpeningStartsOnTheFirstEntry) {
    open_menu();
    settle();
    // Starting from entry 3 makes the reset visible; a return from a sub page keeps the entry
    // instead.
    g.main_cursor = 3;
    press(KEY_Z);
    EXPECT_EQ(g.scene, 1);
    EXPECT_EQ(g.main_cursor, 0);
    EXPECT_EQ(g.menu_anim, 0);
    EXPECT_EQ(g.menu_height, 0);
    EXPECT_EQ(g.menu_pending, 0);
}

TEST_F(MenuTest, CloseEntryLeavesTheMenu) {
    open_menu();
    settle();
    g.main_cursor = 5;
    press(KEY_SPACE);
    EXPECT_EQ(g.scene, 1);
    EXPECT_EQ(g.main_cursor, 0);
    EXPECT_EQ(g.menu_page, 0);
}

TEST_F(MenuTest, PendingChangeWaitsForTheClosingAndIsAppliedTheFrameAfter) {
    open_menu();
    settle();
    g.main_cursor = 2;
    frame({KEY_SPACE});
    EXPECT_EQ(g.menu_pending, 1);
    EXPECT_EQ(g.menu_target_page, 3);
    // Counts the Space frame itself, since frame steps the window after menu_update; 16 empty
    // frames follow to make 17.
    int frames = 1;
    while (g.menu_window != WINDOW_CLOSED) {
        EXPECT_EQ(g.menu_page, 0);
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 17);  // the main window's closing
    EXPECT_EQ(g.menu_page, 0);
    frame();
    EXPECT_EQ(g.menu_page, 3);
    EXPECT_EQ(g.menu_pending, 0);
    EXPECT_EQ(g.menu_anim, 1);
    EXPECT_EQ(g.menu_window, WINDOW_MOVING);
}

// The frame that applies a page change still reads its keys on the old page.
TEST_F(MenuTest, KeysOfTheFrameAfterTheClosingActOnTheOldPage) {
    open_menu();
    settle();
    g.main_cursor = 2;
    frame({KEY_SPACE});
    while (g.menu_window != WINDOW_CLOSED) frame();
    // Down moves main_cursor from 2 to 3, while page 3, entered in the same frame, starts with its
    // own cursor on 0.
    frame({KEY_DOWN});
    EXPECT_EQ(g.main_cursor, 3);
    EXPECT_EQ(g.menu_page, 3);
    EXPECT_EQ(g.menu_cursor, 0);
    EXPECT_EQ(g.menu_anim, 1);
}

TEST_F(MenuTest, ReturningFromASubPageKeepsTheEntryThatOpenedIt) {
    open_page(2);
    ASSERT_EQ(g.menu_page, 3);
    g.menu_cursor = 4;
    press(KEY_SPACE);  // "戻る"
    EXPECT_EQ(g.menu_page, 0);
    EXPECT_EQ(g.main_cursor, 2);
    EXPECT_EQ(g.menu_cursor, 0);

    g.main_cursor = 0;
    frame({KEY_SPACE});
    settle();
    ASSERT_EQ(g.menu_page, 1);
    press(KEY_Z);
    EXPECT_EQ(g.menu_page, 0);
    EXPECT_EQ(g.main_cursor, 0);
    EXPECT_EQ(g.scene, 2);
}

struct CursorCase {
    int from, key, to;
};

class OptionsCursor : public MenuTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(OptionsCursor, SkipsTheBlankRow) {
    open_page(2);
    g.menu_cursor = GetParam().from;
    frame({GetParam().key});
    EXPECT_EQ(g.menu_cursor, GetParam().to);
}

// The rows are 0, 1, 2 and 4. Down from 2 and Up from 4 step over row 3, and wrapping links 0 with
// 4.
INSTANTIATE_TEST_SUITE_P(Menu, OptionsCursor,
                         ::testing::Values(CursorCase{2, KEY_DOWN, 4}, CursorCase{4, KEY_UP, 2},
                                           CursorCase{0, KEY_UP, 4}, CursorCase{4, KEY_DOWN, 0},
                                           CursorCase{0, KEY_DOWN, 1}, CursorCase{1, KEY_UP, 0}));

TEST_F(MenuTest, StatisticsPageTurnsAtOnceAndHasOneRow) {
    open_page(0);
    ASSERT_EQ(g.menu_page, 1);
    int height = g.menu_height;
    frame({KEY_RIGHT});
    EXPECT_EQ(g.menu_page_index, 1);
    EXPECT_NE(g.menu_window, WINDOW_MOVING);
    EXPECT_EQ(g.menu_height, height);
    frame({KEY_RIGHT});
    EXPECT_EQ(g.menu_page_index, 0);
    frame({KEY_LEFT});
    EXPECT_EQ(g.menu_page_index, 1);
    frame({KEY_DOWN});
    frame({KEY_UP});
    EXPECT_EQ(g.menu_cursor, 0);
    press(KEY_Z);
    EXPECT_EQ(g.menu_page, 0);
    EXPECT_EQ(g.menu_page_index, 0);
}

TEST_F(MenuTest, SpaceOnTheStatisticsPageDoesNothing) {
    open_page(0);
    frame({KEY_SPACE});
    EXPECT_EQ(g.menu_pending, 0);
    EXPECT_NE(g.menu_window, WINDOW_MOVING);
}

TEST_F(MenuTest, TitleCataloguePagesWrapAndResetTheCursor) {
    open_page(1);
    ASSERT_EQ(g.menu_page, 2);
    g.menu_page_index = 4;
    g.menu_cursor = 5;
    frame({KEY_RIGHT});
    EXPECT_EQ(g.menu_page_index, 0);
    EXPECT_EQ(g.menu_cursor, 0);
    frame({KEY_LEFT});
    EXPECT_EQ(g.menu_page_index, 4);
    // Up from 0 wraps to the last title of the page shown: slot 6 on page 4 with its seven titles,
    // slot 5 on page 3.
    frame({KEY_UP});
    EXPECT_EQ(g.menu_cursor, 6);
    g.menu_page_index = 3;  // the page with six titles
    g.menu_cursor = 0;
    frame({KEY_UP});
    EXPECT_EQ(g.menu_cursor, 5);
    frame({KEY_DOWN});
    EXPECT_EQ(g.menu_cursor, 0);
}

TEST_F(MenuTest, SettingChangeRedrawsWhenTheNoticeIsLeftBySpaceOrZ) {
    for (int leave_key : {KEY_SPACE, KEY_Z}) {
        SCOPED_TRACE(leave_key);
        g = Game();
        rng.bounds.clear();
        // A new Game has lost the fixture's values and its random source, so SetUp runs again. The
        // recorded bounds belong to rng, which outlives the old game, and are cleared separately.
        SetUp();
        g.play.machine_setting = 0;
        open_page(3);
        ASSERT_EQ(g.menu_page, 4);
        ASSERT_EQ(g.menu_cursor, 0);
        press(KEY_SPACE);  // "はい"
        EXPECT_EQ(g.menu_page, 4);
        EXPECT_EQ(g.menu_page_index, 1);
        EXPECT_EQ(g.menu_height, 20);
        EXPECT_TRUE(rng.bounds.empty());
        press(leave_key);
        EXPECT_EQ(rng.bounds, std::vector<int>{22});
        // The expected setting comes from pick_machine_setting with a second source that gives the
        // same answers, so the test does not tie itself to one result of the lottery.
        MaxRandom same;
        Game expected;
        expected.rng = &same;
        EXPECT_EQ(g.play.machine_setting, pick_machine_setting(expected));
        EXPECT_EQ(g.menu_page, 0);
        EXPECT_EQ(g.menu_page_index, 0);
        EXPECT_EQ(g.main_cursor, 3);
    }
}

TEST_F(MenuTest, SpaceOnTheSettingNoticeKeepsTheCursorItWasMovedTo) {
    open_page(3);
    press(KEY_SPACE);
    frame({KEY_DOWN});  // moves, although the notice draws no cursor
    EXPECT_EQ(g.menu_cursor, 1);
    press(KEY_SPACE);
    EXPECT_EQ(g.menu_page, 0);
    // Leaving this notice by Space keeps menu_cursor, where the return from the options page sets
    // it to 0.
    EXPECT_EQ(g.menu_cursor, 1);
}

TEST_F(MenuTest, NoOrZOnTheQuestionLeavesTheSettingAlone) {
    open_page(3);
    frame({KEY_DOWN});
    press(KEY_SPACE);  // "いいえ"
    EXPECT_EQ(g.menu_page, 0);
    EXPECT_EQ(g.menu_cursor, 0);
    frame({KEY_SPACE});
    settle();
    ASSERT_EQ(g.menu_page, 4);
    press(KEY_Z);
    EXPECT_EQ(g.menu_page, 0);
    EXPECT_TRUE(rng.bounds.empty());
}

TEST_F(MenuTest, AutoPlayStartsWhenTheNoticeIsLeftBySpaceOrZ) {
    for (int leave_key : {KEY_SPACE, KEY_Z}) {
        SCOPED_TRACE(leave_key);
        g = Game();
        SetUp();
        open_page(4);
        ASSERT_EQ(g.menu_page, 5);
        EXPECT_EQ(g.menu_height, 120);
        frame({KEY_RIGHT});
        frame({KEY_RIGHT});
        EXPECT_EQ(g.play.auto_bet, 3);
        press(KEY_SPACE);
        EXPECT_EQ(g.menu_page_index, 1);
        EXPECT_EQ(g.menu_height, 70);
        // Auto play is still off while the notice stands; leaving the notice turns it on.
        EXPECT_EQ(g.play.auto_play, 0);
        press(leave_key);
        EXPECT_EQ(g.play.auto_play, 1);
        EXPECT_EQ(g.menu_page, 0);
        EXPECT_EQ(g.menu_page_index, 0);
    }
}

TEST_F(MenuTest, AutoPlayBetStaysWithinOneToNine) {
    open_page(4);
    frame({KEY_LEFT});
    EXPECT_EQ(g.play.auto_bet, 1);
    // From 1, eight presses reach 9 and the other four change nothing.
    for (int i = 0; i < 12; ++i) frame({KEY_RIGHT});
    EXPECT_EQ(g.play.auto_bet, 9);
}

TEST_F(MenuTest, RunningAutoPlayPageChangesTheBetAndSpaceGoesBack) {
    // Set before the page opens, as it decides what is shown: the height is 70 instead of 120, and
    // Space returns to the main page without a notice in between.
    g.play.auto_play = AUTO_PLAY_ON;
    open_page(4);
    EXPECT_EQ(g.menu_height, 70);
    frame({KEY_RIGHT});
    EXPECT_EQ(g.play.auto_bet, 2);
    press(KEY_SPACE);
    EXPECT_EQ(g.menu_page, 0);
    EXPECT_EQ(g.play.auto_play, 1);
}

TEST_F(MenuTest, CtrlATogglesAutoPlayOnlyOnTheMainPage) {
    open_page(2);
    // Control may have been down for several frames while A is newly pressed. The same key state
    // is tried on both pages, so only menu_page makes the difference.
    g.key_hold[KEY_LCONTROL] = 5;
    g.key_hold[KEY_A] = 1;
    global_keys_before_scene(g);
    EXPECT_EQ(g.play.auto_play, 0);
    g.menu_page = MENU_MAIN;
    global_keys_before_scene(g);
    EXPECT_EQ(g.play.auto_play, 1);
}

}  // namespace
}  // namespace korvane::test
