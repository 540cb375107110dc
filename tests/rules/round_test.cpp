/*
 * Steps update_round one frame per call and checks the state each phase of a game leaves behind.
 * In normal time a payout leads from PHASE_PAY through PHASE_RESET to PHASE_BET; in chance time it
 * leads through PHASE_NEXT to the next spin. A hit detours through PHASE_CHANCE_IN and the last
 * chance game through PHASE_CHANCE_OUT. The tests write banner_timer themselves, and 300 is the
 * value that ends those two phases. Lamp and music requests are read back from the recording
 * hooks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "recording_hooks.h"
#include "rules/round.h"
#include "rules/titles.h"
#include "scripted_random.h"

namespace korvane {
namespace {

// Tests that loop over cases call SetUp again for a new game. It leaves the recordings in hooks
// alone, so such tests clear them. The recorder must go in after first_run_state, which installs
// silent hooks.
struct RoundTest : ::testing::Test {
    Game g;
    test::RecordingHooks hooks;
    test::ScriptedRandom rng;  // the payout and chance phases draw nothing
    void SetUp() override {
        g = Game();
        test::first_run_state(g);
        g.hooks = &hooks;
        g.rng = &rng;
        g.play.bet = 3;
        g.play.outcome = BAR_A;
    }
    // win is the final sum in coins: the bet of 3 does not multiply it any more.
    void pay(int win) {
        g.round_phase = PHASE_PAY;
        g.play.win = win;
    }
    // Returns the number of update_round calls made. The limit ends the loop if the phase is
    // stuck, and the caller's comparison then fails instead of hanging.
    int frames_until_phase_changes(int limit = 100000) {
        const int phase = g.round_phase;
        int n = 0;
        while (g.round_phase == phase && n < limit) {
            update_round(g);
            ++n;
        }
        return n;
    }
};

struct FanfareCase {
    int win, slot, lamp;
};

// The wins sit on both sides of each border: slot 2 ends at 49, slot 3 at 200, slot 4 at 499 and
// slot 5 at 1499. A lamp of 0 means that no lamp show may be asked for.
TEST_F(RoundTest, FanfareAndLampShowGrowWithTheWin) {
    for (FanfareCase c : {FanfareCase{49, 2, 0},
                          {50, 3, 1},
                          {200, 3, 1},
                          {201, 4, 2},
                          {499, 4, 2},
                          {500, 5, 3},
                          {1499, 5, 3},
                          {1500, 6, 4}}) {
        SetUp();
        hooks.lamp_calls.clear();
        pay(c.win);
        update_round(g);
        EXPECT_EQ(g.se_request[c.slot], 1) << c.win;
        EXPECT_EQ(g.fanfare_slot, c.slot);
        EXPECT_EQ(g.pay_step, 1);
        EXPECT_EQ(g.play.pay_rest, c.win);
        if (c.lamp == 0)
            EXPECT_TRUE(hooks.lamp_calls.empty()) << c.win;
        else
            EXPECT_EQ(hooks.lamp_calls, std::vector<int>{c.lamp}) << c.win;
    }
}

TEST_F(RoundTest, CountingWaitsForTheWholeFanfare) {
    hooks.playing_frames = 3;
    pay(9);
    g.play.credit = 100;
    update_round(g);  // fanfare requested
    int waiting = 0;
    while (g.pay_step == 1) {
        update_round(g);
        ++waiting;
    }
    EXPECT_EQ(waiting, 4);  // three playing answers, then the one that ends the wait
    EXPECT_EQ(g.play.credit, 100);
    int counting = 0;
    while (g.round_phase == PHASE_PAY) {
        update_round(g);
        ++counting;
    }
    // One coin a frame, and the frame that pays the last coin also leaves the phase, so 9 coins
    // take 9 frames.
    EXPECT_EQ(counting, 9);
    EXPECT_EQ(g.play.credit, 109);
    EXPECT_EQ(g.round_phase, PHASE_RESET);
    EXPECT_EQ(g.pay_step, 0);
}

// 300 single coins bring the rest to 700, a multiple of ten, and 70 steps of ten pay that: 370
// frames in all.
TEST_F(RoundTest, ALongCountSpeedsUpOnceTheRestIsAMultipleOfTen) {
    pay(1000);
    update_round(g);
    update_round(g);  // the silent fanfare ends the wait at once
    std::vector<int> moved;
    int ticks = 0;
    while (g.round_phase == PHASE_PAY) {
        const int before = g.play.credit;
        // Cleared before each frame so that the sum counts the frames that asked for the sound.
        g.se_request[SE_PAY] = 0;
        update_round(g);
        moved.push_back(g.play.credit - before);
        ticks += g.se_request[SE_PAY];
    }
    ASSERT_EQ(moved.size(), 370u);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(moved[i], 1) << "counting frame " << i + 1;
    for (int i = 300; i < 370; ++i) ASSERT_EQ(moved[i], 10) << "counting frame " << i + 1;
    EXPECT_EQ(g.play.credit, 2000);
    EXPECT_EQ(ticks, 124);  // pay_step 3, 6, .., 372
}

TEST_F(RoundTest, ANormalLossPassesThePayoutInOneFrameAndAnnouncesTitles) {
    g.play.outcome = LOSS;
    award_title(g, 0, 1);
    pay(0);
    update_round(g);
    EXPECT_EQ(g.round_phase, PHASE_RESET);
    EXPECT_EQ(g.notice_state, 1);
    g.lamps[0].on = g.lamps[30].on = g.lamps[42].on = 1;
    update_round(g);
    EXPECT_EQ(g.round_phase, PHASE_BET);
    EXPECT_EQ(g.banner_mode, 0);
    EXPECT_EQ(g.play.bet, 0);
    EXPECT_EQ(g.play.win, 0);
    for (const Lamp& l : g.lamps) EXPECT_EQ(l.on, 0);
}

// 60 falls in the band from 50 to 200, which starts lamp show 1; -1 is the call that ends it.
TEST_F(RoundTest, ABigWinEndsItsLampShow) {
    pay(60);
    while (g.round_phase == PHASE_PAY) update_round(g);
    EXPECT_EQ(hooks.lamp_calls, (std::vector<int>{1, -1}));
}

TEST_F(RoundTest, NormalChanceHitIsAnnouncedAndEntersWithTenGames) {
    g.play.outcome = CHANCE;
    g.lamps[41].on = 1;
    pay(0);
    update_round(g);
    EXPECT_EQ(g.round_phase, PHASE_CHANCE_IN);
    EXPECT_EQ(g.banner_mode, 3);
    EXPECT_EQ(g.se_request[SE_BONUS], 1);
    EXPECT_EQ(g.lamps[41].on, 0);
    EXPECT_EQ(hooks.lamp_calls, std::vector<int>{5});
    for (int t = 0; t < 300; ++t) {
        g.banner_timer = t;
        update_round(g);
        ASSERT_EQ(g.round_phase, PHASE_CHANCE_IN) << t;
    }
    g.banner_timer = 300;
    update_round(g);
    EXPECT_EQ(g.round_phase, PHASE_NEXT);
    EXPECT_EQ(g.play.chance_time, 1);
    // The hitting game was a normal one and uses up none of the ten.
    EXPECT_EQ(g.play.chance_rest, 10);
    EXPECT_EQ(g.play.chance_games, 0);
    EXPECT_EQ(g.banner_mode, 5);
    EXPECT_EQ(g.banner_timer, 0);
    EXPECT_EQ(g.bgm_level, 0);
    EXPECT_EQ(g.bgm_loaded_level, 0);
    EXPECT_EQ(g.bgm_switch, 1);
    EXPECT_EQ(hooks.loaded_levels, std::vector<int>{0});
    EXPECT_EQ(hooks.tinted_levels, std::vector<int>{0});
    EXPECT_EQ(g.stats_total.max_chance_rest, 10);
    EXPECT_EQ(g.stats_since_start.max_chance_rest, 10);
    EXPECT_EQ(hooks.lamp_calls.back(), -1);
    // PHASE_NEXT leads to the spin without PHASE_RESET, which would set the bet to 0.
    update_round(g);
    EXPECT_EQ(g.round_phase, PHASE_SPIN);
    EXPECT_EQ(g.play.bet, 3);  // the chance games keep the hitting bet
}

// The three coins reach the credit before the announcement. In normal time win is then cleared,
// whereas an extension keeps it until the game is booked.
TEST_F(RoundTest, CherryChancePaysFirstThenClearsItsWin) {
    g.play.outcome = CHERRY_CHANCE;
    g.play.credit = 0;
    pay(3);
    while (g.round_phase == PHASE_PAY) update_round(g);
    EXPECT_EQ(g.play.credit, 3);
    EXPECT_EQ(g.play.win, 0);
    EXPECT_EQ(g.round_phase, PHASE_CHANCE_IN);
}

struct ExtensionCase {
    int rest_before;
    int rest_after;
    bool fifty;
    bool hundred;
    int level;
};

// The hit adds ten games and the game that hit uses one: 41 + 10 - 1 = 50. Reaching 50 earns a
// title and music level 1, and reaching 100 a further title and level 2; 49 earns neither.
TEST_F(RoundTest, AnExtensionNetsNineGames) {
    for (ExtensionCase c : {ExtensionCase{41, 50, true, false, 1},
                            {40, 49, false, false, 0},
                            {91, 100, true, true, 2},
                            {1, 10, false, false, 0}}) {
        SetUp();
        // Assigned in place, so the pointer in g.hooks stays valid while the recordings start
        // empty.
        hooks = test::RecordingHooks{};
        g.play.chance_time = 1;
        g.play.chance_rest = c.rest_before;
        g.play.chance_games = 3;
        g.play.chance_won = 20;
        g.bgm_level = MUSIC_LEVEL_LOW, g.bgm_loaded_level = 0;
        g.play.outcome = CHERRY_CHANCE;
        g.lamps[43].on = 1;
        pay(3);
        while (g.round_phase == PHASE_PAY) update_round(g);
        EXPECT_EQ(g.play.win, 3);  // booked with the game, after the announcement
        EXPECT_EQ(g.lamps[43].on, 1);
        g.banner_timer = 300;
        update_round(g);
        EXPECT_EQ(g.play.chance_rest, c.rest_after) << c.rest_before;
        EXPECT_EQ(g.play.chance_games, 4);
        EXPECT_EQ(g.play.chance_won, 23);
        EXPECT_EQ(g.play.win, 0);
        EXPECT_EQ(g.lamps[43].on, 0);
        EXPECT_EQ(g.play.chance_time, 1);
        EXPECT_EQ(g.title_flags[0 * 7 + 2], 1);
        EXPECT_EQ(g.title_flags[1 * 7 + 2], c.fifty ? 1 : 0) << c.rest_before;
        EXPECT_EQ(g.title_flags[3 * 7 + 2], c.hundred ? 1 : 0) << c.rest_before;
        EXPECT_EQ(g.bgm_level, c.level);
        EXPECT_EQ(g.bgm_switch, c.level > 0 ? 1 : 0);
        EXPECT_EQ(hooks.loaded_levels, c.level > 0 ? std::vector<int>{c.level} : std::vector<int>{});
        EXPECT_EQ(g.round_phase, PHASE_NEXT);
    }
}

// 20 + 10 - 1 = 29 games would mean level 0 for music that starts low, but the level already
// reached is kept and nothing is loaded.
TEST_F(RoundTest, MusicLevelNeverFallsInChanceTime) {
    g.play.chance_time = 1;
    g.play.chance_rest = 20;
    g.bgm_level = MUSIC_LEVEL_HIGH, g.bgm_loaded_level = 2;
    g.play.outcome = CHANCE;
    pay(0);
    update_round(g);
    g.banner_timer = 300;
    update_round(g);
    EXPECT_EQ(g.bgm_level, 2);
    EXPECT_EQ(g.bgm_switch, 0);
    EXPECT_TRUE(hooks.loaded_levels.empty());
}

// A normal loss leaves the payout in one frame. Here it stays for 30 frames before the game is
// booked, which takes the rest from 5 to 4.
TEST_F(RoundTest, AChanceGameWaitsThirtyFramesThenIsBooked) {
    g.play.chance_time = 1;
    g.play.chance_rest = 5;
    g.play.outcome = LOSS;
    pay(0);
    EXPECT_EQ(frames_until_phase_changes(), 30);
    EXPECT_EQ(g.round_phase, PHASE_NEXT);
    EXPECT_EQ(g.banner_mode, 5);
    EXPECT_EQ(g.play.chance_rest, 4);
    EXPECT_EQ(g.play.chance_games, 1);
    EXPECT_EQ(g.pay_wait, 0);
}

TEST_F(RoundTest, AChanceGameWinIsCountedOnceAndBooked) {
    g.play.chance_time = 1;
    g.play.chance_rest = 5;
    g.play.credit = 0;
    pay(60);
    while (g.round_phase == PHASE_PAY) update_round(g);
    EXPECT_EQ(g.play.credit, 60);
    EXPECT_EQ(g.play.chance_won, 60);
    // The thirty-frame wait follows the count, and the call that ends the lamp show must not
    // repeat during it.
    EXPECT_EQ(std::count(hooks.lamp_calls.begin(), hooks.lamp_calls.end(), -1), 1);
}

TEST_F(RoundTest, TheLastGameEndsChanceTimeAfterItsBanner) {
    g.play.chance_time = 1;
    g.play.chance_rest = 1;
    g.play.chance_games = 9;
    g.play.chance_won = 0;
    g.play.combo = 4;
    g.bgm_level = MUSIC_LEVEL_MID, g.bgm_loaded_level = 1;
    g.play.outcome = LOSS;
    pay(0);
    update_round(g);
    EXPECT_EQ(g.round_phase, PHASE_CHANCE_OUT);
    EXPECT_EQ(g.banner_mode, 4);
    for (int t = 0; t < 300; ++t) {
        g.banner_timer = t;
        // Overwritten before each frame to prove that the fade is requested again on every one.
        g.bgm_fade_mode = MUSIC_FULL;
        update_round(g);
        ASSERT_EQ(g.bgm_fade_mode, 2);
        ASSERT_EQ(g.round_phase, PHASE_CHANCE_OUT);
    }
    g.lamps[7].red = 10;
    g.banner_timer = 300;
    update_round(g);
    EXPECT_EQ(g.title_flags[0 * 7 + 6], 1);  // nothing won in the whole chance time
    EXPECT_EQ(g.notice_state, 1);
    EXPECT_EQ(g.stats_total.max_chance_games, 10);
    // Music is deleted for each level from 0 up to the loaded one, here 1.
    EXPECT_EQ(hooks.deleted_levels, (std::vector<int>{0, 1}));
    EXPECT_EQ(g.play.chance_time, 0);
    EXPECT_EQ(g.play.chance_rest, 0);
    EXPECT_EQ(g.play.chance_games, 0);
    EXPECT_EQ(g.play.combo, 1);
    EXPECT_EQ(g.bgm_level, -1);
    EXPECT_EQ(g.bgm_loaded_level, -1);
    EXPECT_EQ(g.bgm_switch, 1);
    EXPECT_EQ(g.bgm_fade_mode, 0);
    EXPECT_EQ(g.banner_timer, 0);
    EXPECT_EQ(g.lamps[7].red, 255);
    EXPECT_EQ(g.round_phase, PHASE_RESET);
    update_round(g);
    EXPECT_EQ(g.round_phase, PHASE_BET);
    EXPECT_EQ(g.play.bet, 0);
}

// The six coins are added before the banner ends, 10 + 6 = 16, so the title for winning nothing is
// not given.
TEST_F(RoundTest, TheLastGameCountsItsWinIntoTheChanceTime) {
    g.play.chance_time = 1;
    g.play.chance_rest = 1;
    g.play.chance_won = 10;
    pay(6);
    while (g.round_phase == PHASE_PAY) update_round(g);
    EXPECT_EQ(g.play.chance_won, 16);
    g.banner_timer = 300;
    update_round(g);
    EXPECT_EQ(g.title_flags[0 * 7 + 6], 0);
}

// A hit takes precedence over the end of chance time: 1 + 10 - 1 = 10 games remain.
TEST_F(RoundTest, TheLastGameThatHitsExtendsInstead) {
    g.play.chance_time = 1;
    g.play.chance_rest = 1;
    g.play.outcome = CHANCE;
    pay(0);
    update_round(g);
    EXPECT_EQ(g.round_phase, PHASE_CHANCE_IN);
    g.banner_timer = 300;
    update_round(g);
    EXPECT_EQ(g.play.chance_time, 1);
    EXPECT_EQ(g.play.chance_rest, 10);
    EXPECT_EQ(g.round_phase, PHASE_NEXT);
}

}  // namespace
}  // namespace korvane
