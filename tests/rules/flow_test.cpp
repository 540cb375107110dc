// The frame-driven round and the frameless game of the simulator must be one game.
#include <gtest/gtest.h>

#include <cstring>

#include "kit/keys.h"
#include "kit/random.h"
#include "rules/play.h"
#include "rules/round.h"
#include "scripted_random.h"

namespace korvane {
namespace {

void setup(Game& g, kit::Mt19937Random& rng, int setting) {
    test::first_run_state(g);
    g.rng = &rng;
    g.play.machine_setting = setting;
    g.play.credit = 100000;
    g.play.game_speed = SPEED_FAST;
}

// One frame as the frame loop and the banner drawing would run it, with Left pressed
// whenever a bet is awaited.
void frame(Game& g) {
    g.key_hold[kit::KEY_LEFT] = g.round_phase == PHASE_BET ? 1 : 0;
    update_round(g);
    if (g.banner_mode == 3 || g.banner_mode == 4) g.banner_timer += 1;
}

// Frames until the game in hand is over: back to a bet, or waiting for the next free game.
void play_framed_game(Game& g) {
    int frames = 0;
    do {
        frame(g);
        ++frames;
    } while (g.round_phase != PHASE_BET && g.round_phase != PHASE_NEXT && frames < 100000);
    ASSERT_LT(frames, 100000);
}

void play_unframed_game(Game& g) {
    int changed = 0;
    if (g.play.chance_time == 0) {
        const int coins = g.play.credit < 9 - g.play.bet ? g.play.credit : 9 - g.play.bet;
        g.play.credit -= coins;
        g.play.bet += coins;
        changed = g.last_bet != g.play.bet;
        g.last_bet = g.play.bet;
    }
    play_game_unframed(g, changed);
}

void expect_same(const Game& a, const Game& b, int game) {
    SCOPED_TRACE(::testing::Message() << "after game " << game);
    EXPECT_EQ(std::memcmp(&a.play, &b.play, sizeof a.play), 0) << "credit " << a.play.credit << " vs " << b.play.credit;
    EXPECT_EQ(std::memcmp(&a.stats_total, &b.stats_total, sizeof a.stats_total), 0);
    EXPECT_EQ(std::memcmp(&a.stats_since_start, &b.stats_since_start, sizeof a.stats_total), 0);
    EXPECT_EQ(std::memcmp(a.title_flags, b.title_flags, sizeof a.title_flags), 0);
    EXPECT_EQ(a.lottery_number, b.lottery_number);
    EXPECT_EQ(a.prev_left_stop, b.prev_left_stop);
    EXPECT_EQ(a.prev_mid_stop, b.prev_mid_stop);
    EXPECT_EQ(a.notice_state, b.notice_state);
    EXPECT_EQ(a.bgm_level, b.bgm_level);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.reels[i].stop_index, b.reels[i].stop_index);
}

class FramedAndUnframed : public ::testing::TestWithParam<int> {};

TEST_P(FramedAndUnframed, PlayTheSameGames) {
    const int setting = GetParam();
    kit::Mt19937Random ra(900 + setting), rb(900 + setting);
    Game a, b;
    setup(a, ra, setting);
    setup(b, rb, setting);
    int chance_games = 0;
    for (int game = 1; game <= 2500; ++game) {
        play_framed_game(a);
        play_unframed_game(b);
        chance_games += a.play.chance_time;
        expect_same(a, b, game);
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(chance_games, 100);  // chance time was entered, extended and left on the way
    EXPECT_EQ(a.stats_total.plays, 2500);
}

INSTANTIATE_TEST_SUITE_P(Settings, FramedAndUnframed, ::testing::Values(0, 6));

}  // namespace
}  // namespace korvane
