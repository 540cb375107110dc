/*
 * Drives handle_bet from chosen keys, coins and earlier bets, and checks the coins moved, the
 * phase reached and the value returned. The table covers bets made by key; separate tests cover
 * held keys, the menu, chance time and auto play. A scene change shows only after change_scene, so
 * the tests that look at the scene call it after handle_bet, in the order the frame loop uses.
 */
#include <gtest/gtest.h>

#include "kit/keys.h"
#include "rules/bet.h"
#include "scripted_random.h"
#include "shell/frame.h"

namespace korvane {
namespace {

struct BetCase {
    const char* name;
    std::vector<int> keys;
    int credit, bet, last_bet;
    int credit_after, bet_after;
    bool starts;
    // The value handle_bet returns: 1 when a round starts with a bet other than last_bet,
    // otherwise 0.
    int changed;
};

class HandleBet : public ::testing::TestWithParam<BetCase> {};

TEST_P(HandleBet, MovesCoinsAndStarts) {
    const BetCase& c = GetParam();
    Game g;
    test::first_run_state(g);
    g.play.credit = c.credit;
    g.play.bet = c.bet;
    g.last_bet = c.last_bet;
    // A hold count of 1 means the key went down in this frame; higher counts are ignored.
    for (int k : c.keys) g.key_hold[k] = 1;
    const int changed = handle_bet(g);
    EXPECT_EQ(g.play.credit, c.credit_after);
    EXPECT_EQ(g.play.bet, c.bet_after);
    EXPECT_EQ(g.round_phase, c.starts ? PHASE_SPIN : PHASE_BET);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(g.lamps[0].on, c.bet_after > 0 ? 1 : 0);
    if (c.starts) {
        EXPECT_EQ(g.se_request[SE_BET], 1);
        EXPECT_EQ(g.last_bet, c.bet_after);
        EXPECT_EQ(g.banner_mode, 1);
    }
    change_scene(g);
    EXPECT_EQ(g.scene, 0);  // no case here opens the menu
}

using namespace kit;
// Left fills the bet up to 9: from 3 it takes 6 coins, so 20 becomes 14, and with only 5 coins it
// starts at 5. Down fills up to last_bet, but all or nothing: 2 to 5 needs 3 coins, so a credit of
// 2 moves none. Up adds one coin and starts only at the ninth. When Up and Z come together, the
// coin is taken and the menu stays shut.
const BetCase bet_cases[] = {
    {"nothing_without_coins", {KEY_UP, KEY_LEFT, KEY_DOWN, KEY_RIGHT}, 0, 0, 3, 0, 0, false, 0},
    {"max_bet_takes_what_is_left", {KEY_LEFT}, 5, 0, 0, 0, 5, true, 1},
    {"max_bet_tops_up", {KEY_LEFT}, 20, 3, 9, 14, 9, true, 0},
    {"ninth_coin_starts", {KEY_UP}, 10, 8, 9, 9, 9, true, 0},
    {"one_coin_waits", {KEY_UP}, 10, 2, 0, 9, 3, false, 0},
    {"repeat_bet", {KEY_DOWN}, 3, 2, 5, 0, 5, true, 0},
    {"repeat_bet_short_credit", {KEY_DOWN}, 2, 2, 5, 2, 2, false, 0},
    {"repeat_bet_over_last", {KEY_DOWN}, 10, 4, 3, 10, 4, false, 0},
    {"repeat_bet_first_game", {KEY_DOWN}, 10, 0, 0, 10, 0, false, 0},
    {"right_without_bet", {KEY_RIGHT}, 10, 0, 2, 10, 0, false, 0},
    {"space_starts_bet", {KEY_SPACE}, 10, 4, 2, 10, 4, true, 1},
    {"up_before_menu", {KEY_UP, KEY_Z}, 10, 0, 0, 9, 1, false, 0},
    {"held_keys_do_not_repeat", {}, 10, 0, 0, 10, 0, false, 0},
};

// The case name becomes part of the test's name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, HandleBet, ::testing::ValuesIn(bet_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandleBetKeys, HeldKeyCountsOnlyOnItsFirstFrame) {
    Game g;
    test::first_run_state(g);
    g.key_hold[kit::KEY_UP] = 2;
    handle_bet(g);
    EXPECT_EQ(g.play.bet, 0);
}

TEST(HandleBetKeys, ZOpensTheMenuWithoutBetting) {
    Game g;
    test::first_run_state(g);
    g.scene = SCENE_SLOT_GAME;
    g.menu_page = MENU_OPTIONS;
    g.key_hold[kit::KEY_Z] = 1;
    EXPECT_EQ(handle_bet(g), 0);
    change_scene(g);  // as the frame loop does after the round's step
    EXPECT_EQ(g.scene, 2);
    EXPECT_EQ(g.menu_page, 0);
    EXPECT_EQ(g.menu_anim, 1);
    EXPECT_EQ(g.menu_window, WINDOW_MOVING);
    EXPECT_EQ(g.menu_frames, 0);
    EXPECT_EQ(g.round_phase, PHASE_BET);
}

TEST(HandleBetKeys, RestartInChanceTimeContinuesItsBanner) {
    Game g;
    test::first_run_state(g);
    g.banner_mode = BANNER_PRESS_LIGHT_KEY;
    g.play.bet = 4;
    g.key_hold[kit::KEY_RIGHT] = 1;
    handle_bet(g);
    // An ordinary start sets banner 1; starting from the press-light-key banner goes on to 5
    // instead.
    EXPECT_EQ(g.banner_mode, 5);
    EXPECT_EQ(g.round_phase, PHASE_SPIN);
}

TEST(AutoPlay, HandsBackTheBetAndBetsAutoBet) {
    Game g;
    test::first_run_state(g);
    g.play.auto_play = AUTO_PLAY_ON;
    g.play.auto_bet = 4;
    g.play.credit = 10;
    g.play.bet = 2;
    g.last_bet = 4;
    g.key_hold[kit::KEY_Z] = 1;  // no key is read during auto play
    EXPECT_EQ(handle_bet(g), 0);
    // The 2 coins in the bet go back first, 10 + 2 = 12, and then auto_bet takes 4. The return
    // value is 0 because 4 was also the last bet.
    EXPECT_EQ(g.play.credit, 8);
    EXPECT_EQ(g.play.bet, 4);
    EXPECT_EQ(g.round_phase, PHASE_SPIN);
    change_scene(g);
    EXPECT_EQ(g.scene, 0);
}

TEST(AutoPlay, EndsWhenTheCreditIsShort) {
    Game g;
    test::first_run_state(g);
    g.play.auto_play = AUTO_PLAY_ON;
    g.play.auto_bet = 9;
    g.play.credit = 5;
    g.play.bet = 3;  // handed back first: 8 coins, still short
    EXPECT_EQ(handle_bet(g), 0);
    EXPECT_EQ(g.play.auto_play, 0);
    EXPECT_EQ(g.play.credit, 8);
    EXPECT_EQ(g.play.bet, 0);
    EXPECT_EQ(g.round_phase, PHASE_BET);
    EXPECT_EQ(g.lamps[0].on, 0);
}

}  // namespace
}  // namespace korvane
