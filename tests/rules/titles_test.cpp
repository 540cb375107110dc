/*
 * Checks the title catalogue and the rules by which titles are earned and announced. award_title
 * sets a flag and marks a notice as waiting; check_round_titles adds the titles for plays,
 * winnings and chance length and then starts the waiting notice. check_game_titles judges a single
 * game by its outcome, the previous outcome and the running streaks. As there is one notice for
 * all awards, the order of awards decides which title the player sees.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "rules/lottery.h"
#include "rules/titles.h"
#include "scripted_random.h"

namespace korvane {
namespace {

// The flags lie in one flat array, seven to a page, so page 3 slot 4 is index 25.
int flag(const Game& g, int page, int slot) { return g.title_flags[page * 7 + slot]; }

TEST(Catalogue, PagesSlotsAndTexts) {
    int titles = 0;
    for (int page = 0; page < TITLE_PAGES; ++page) {
        for (int slot = 0; slot < TITLE_SLOTS; ++slot) {
            const TitleText& t = title_catalogue[page][slot];
            // Used slots come first on a page; the name of an unused slot must be null.
            const bool present = slot < titles_per_page[page];
            EXPECT_EQ(t.name != nullptr, present) << page << "," << slot;
            if (!present) continue;
            ++titles;
            EXPECT_NE(t.condition, nullptr);
            EXPECT_NE(t.comment, nullptr);
        }
    }
    // Five pages of seven slots, less the empty seventh slot of page 3.
    EXPECT_EQ(titles, 34);
    EXPECT_STREQ(title_catalogue[0][0].name, "プレイ数1500G!");
    EXPECT_STREQ(title_catalogue[2][5].comment, "ま た お 前 か");
    EXPECT_STREQ(title_catalogue[3][5].comment, "そして押される×ボタン");
    EXPECT_STREQ(title_catalogue[4][5].name, "カッ カチッ カチッ カチッ");
    EXPECT_STREQ(title_catalogue[4][6].condition, "チェリーが5回連続で単独(連荘無効)");
}

TEST(AwardTitle, OnlyTheLastAwardBeforeTheCheckIsAnnounced) {
    Game g;
    award_title(g, 0, 1);
    award_title(g, 1, 1);
    award_title(g, 0, 1);  // already earned: changes nothing
    // -1 means waiting, and page and slot belong to the last new award. The repeated one must not
    // overwrite them.
    EXPECT_EQ(g.notice_state, -1);
    EXPECT_EQ(g.notice_page, 1);
    EXPECT_EQ(g.notice_slot, 1);
    check_round_titles(g);
    EXPECT_EQ(g.notice_state, 1);
    // Stands for a notice that is already running; a check without new awards must not restart it.
    g.notice_state = 200;
    check_round_titles(g);
    EXPECT_EQ(g.notice_state, 200);  // nothing new: the shown notice runs on
}

// The request for the empty slot has to be ignored entirely: a waiting notice would point at a
// title without text.
TEST(AwardTitle, PageThreeHasNoSeventhTitle) {
    Game g;
    award_title(g, 3, 6);
    EXPECT_EQ(flag(g, 3, 6), 0);
    EXPECT_EQ(g.notice_state, 0);
}

struct WonCase {
    int won, bet;
    int hundred, five_hundred, notice;
};

TEST(RoundTitles, ChanceWinningsCountInBets) {
    // The limits are 100 and 500 times the bet. At bet 9 they are 900 and 4500 coins, so 899 earns
    // nothing; at bet 1, 100 coins are enough.
    for (WonCase c :
         {WonCase{899, 9, 0, 0, 0}, {900, 9, 1, 0, 1}, {4499, 9, 1, 0, 1}, {4500, 9, 1, 1, 1}, {100, 1, 1, 0, 1}}) {
        Game g;
        g.play.chance_won = c.won;
        g.play.bet = c.bet;
        check_round_titles(g);
        EXPECT_EQ(flag(g, 1, 6), c.hundred) << c.won << "/" << c.bet;
        EXPECT_EQ(flag(g, 2, 4), c.five_hundred) << c.won << "/" << c.bet;
        EXPECT_EQ(g.notice_state, c.notice) << c.won << "/" << c.bet;
    }
}

TEST(RoundTitles, PlaysAndChanceLengths) {
    Game g;
    g.play.bet = 1;
    // One play short of the first limit.
    g.stats_total.plays = 1499;
    g.stats_since_start.plays = 5000;  // only the all-time count matters
    check_round_titles(g);
    EXPECT_EQ(flag(g, 0, 0), 0);
    g.stats_total.plays = 10000;
    g.play.chance_games = 150;
    check_round_titles(g);
    // A jump to 10000 plays earns all three play-count titles in a single check, so a skipped
    // limit is caught up.
    EXPECT_EQ(flag(g, 0, 0) + flag(g, 1, 0) + flag(g, 2, 0), 3);
    EXPECT_EQ(flag(g, 3, 0), 0);
    EXPECT_EQ(flag(g, 3, 3), 1);
    EXPECT_EQ(flag(g, 4, 4), 0);
    EXPECT_EQ(g.notice_page, 3);  // the last award is the one shown
    EXPECT_EQ(g.notice_slot, 3);
}

struct GameTitleCase {
    const char* name;
    int chance_time, outcome, previous, combo, cherry, loss;
    std::vector<std::pair<int, int>> earned;
};

class GameTitles : public ::testing::TestWithParam<GameTitleCase> {};

// Compares every flag, so a title earned by mistake fails as surely as a missing one.
TEST_P(GameTitles, EarnExactlyTheseTitles) {
    const GameTitleCase& c = GetParam();
    Game g;
    g.play.chance_time = c.chance_time;
    g.play.outcome = c.outcome;
    g.title_prev_outcome = c.previous;
    g.play.combo = c.combo;
    g.play.cherry_streak = c.cherry;
    g.play.loss_streak = c.loss;
    check_game_titles(g);
    int expected[TITLE_COUNT] = {};
    for (auto [page, slot] : c.earned) expected[page * 7 + slot] = 1;
    for (int i = 0; i < TITLE_COUNT; ++i) EXPECT_EQ(g.title_flags[i], expected[i]) << "title " << i / 7 << "," << i % 7;
    // The call must also store this game's outcome, as titles such as a cherry after a cherry
    // chance depend on two games in a row.
    EXPECT_EQ(g.title_prev_outcome, c.outcome);
}

// Limits add up, because each case starts without titles: a seventh TOP_LINE also earns the titles
// of the first and the third. Run titles depend on the time, so a run of ten earns page 2 slot 2
// in normal time but slot 3 in chance time. Held losses are treated apart: six of them earn page 1
// slot 3 without the title for a shorter run. A cherry chance after a cherry counts in chance time
// alone, while the reverse order counts in both.
const GameTitleCase game_title_cases[] = {
    {"black_seven", 0, BLACK_SEVEN, LOSS, 1, 0, 0, {{0, 1}}},
    {"wild_wild_wild", 1, WILD_WILD_WILD, LOSS, 1, 0, 0, {{1, 1}}},
    {"top_line_third", 0, TOP_LINE, TOP_LINE, 3, 0, 0, {{2, 1}, {3, 1}, {0, 3}}},
    {"top_line_seventh", 1, TOP_LINE, TOP_LINE, 7, 0, 0, {{2, 1}, {3, 1}, {4, 1}, {0, 4}, {1, 4}}},
    {"six_held_losses", 0, LOSS, LOSS, 6, 0, 6, {{1, 3}}},
    {"normal_run_of_five", 0, BAR_A, BAR_A, 5, 0, 0, {{0, 3}, {2, 2}}},
    {"normal_run_of_ten", 0, BAR_B, BAR_B, 10, 0, 0, {{0, 3}, {2, 2}, {4, 2}, {1, 3}}},
    {"chance_run_of_ten", 1, BAR_B, BAR_B, 10, 0, 0, {{0, 4}, {1, 4}, {2, 3}}},
    {"run_of_twenty", 1, LOSS, LOSS, 20, 0, 0, {{0, 4}, {1, 4}, {2, 3}, {4, 3}}},
    {"cherries", 0, LOSS, LOSS, 1, 5, 0, {{2, 5}, {4, 6}}},
    {"losses", 0, LOSS, LOSS, 1, 0, 100, {{3, 5}, {4, 5}}},
    {"loss_run_59", 0, LOSS, LOSS, 1, 0, 59, {}},
    {"cherry_after_cherry_chance", 0, CHERRY, CHERRY_CHANCE, 1, 0, 0, {{2, 6}}},
    {"cherry_after_cherry_chance_in_chance", 1, CHERRY, CHERRY_CHANCE, 1, 0, 0, {{2, 6}}},
    {"cherry_chance_after_cherry", 1, CHERRY_CHANCE, CHERRY, 1, 0, 0, {{3, 4}}},
    {"cherry_chance_after_cherry_normal", 0, CHERRY_CHANCE, CHERRY, 1, 0, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, GameTitles, ::testing::ValuesIn(game_title_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// In chance time nothing else is earned at combo 3 (in normal time the run title
// of page 0 slot 3 would come after it and be the one announced).
TEST(GameTitlesRun, TopLineHoldsAnnounceTheThird) {
    Game g;
    test::ScriptedRandom rng;
    g.rng = &rng;
    g.play.chance_time = 1;
    g.lottery_number = 0;
    g.play.outcome = TOP_LINE;
    g.play.combo = 1;
    g.title_prev_outcome = LOSS;
    check_game_titles(g);  // the first TOP_LINE of the run
    EXPECT_EQ(flag(g, 2, 1), 1);
    for (int i = 0; i < 2; ++i) {
        rng.push({0});  // held; TOP_LINE draws no wild
        // Each hold raises the combo by one, from 1 to 3, and draw_outcome runs the title check
        // itself, so the third TOP_LINE earns its title without a separate call.
        draw_outcome(g, 0);
    }
    EXPECT_EQ(g.play.combo, 3);
    EXPECT_EQ(flag(g, 3, 1), 1);
    check_round_titles(g);
    EXPECT_EQ(g.notice_page, 3);
    EXPECT_EQ(g.notice_slot, 1);
    EXPECT_EQ(g.notice_state, 1);
}

}  // namespace
}  // namespace korvane
