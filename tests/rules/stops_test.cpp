/*
 * Checks how choose_stops turns an outcome, the wild flag and the time into a stop cell for each
 * reel. Scripted tests fix the random answers and compare both the cells and the sequence of
 * bounds asked for, so a changed order of draws fails even if the line still looks right. A
 * property test then uses a seeded generator and judges the lines by the symbols they show. The
 * left and centre cells of the last win carry over between calls, because a following loss may
 * reuse them.
 */
#include <gtest/gtest.h>

#include <array>

#include "kit/random.h"
#include "rules/reels.h"
#include "rules/titles.h"
#include "scripted_random.h"

namespace korvane {
namespace {

using test::ScriptedRandom;
using Bounds = std::vector<int>;
using Stops = std::array<int, 3>;

// The script holds the answers handed out and bounds the limits expected to be asked for, in the
// same order. Bounds are inclusive: a bound of 1 may be answered with 0 or 1.
struct StopCase {
    const char* name;
    int outcome, wild, chance_time;
    std::vector<int> script;
    Stops stops;
    Bounds bounds;
};

Stops stops_of(const Game& g) { return {g.reels[0].stop_index, g.reels[1].stop_index, g.reels[2].stop_index}; }

class ChooseStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(ChooseStops, GivesTheLineAndAsksTheBoundsInOrder) {
    const StopCase& c = GetParam();
    Game g;
    ScriptedRandom rng;
    for (int v : c.script) rng.push({v});
    g.rng = &rng;
    g.play.outcome = c.outcome;
    g.play.wild_flag = c.wild;
    g.play.chance_time = c.chance_time;
    // -1 stands for no remembered win; the call must replace it with the cells of this line.
    g.prev_left_stop = g.prev_mid_stop = -1;
    choose_stops(g);
    EXPECT_EQ(stops_of(g), c.stops);
    EXPECT_EQ(rng.bounds, c.bounds);
    // A leftover answer would mean the line was settled with fewer draws than expected.
    EXPECT_EQ(rng.left(), 0u);
    EXPECT_EQ(g.prev_left_stop, c.stops[0]);
    EXPECT_EQ(g.prev_mid_stop, c.stops[1]);
}

// In black_seven_no_third_white each 0 asks for the white wild in cell 8, but a third one would
// make the line WILD_WILD_WILD, so the right reel gets cell 4. With the wild flag the centre is
// the black wild in cell 14, and a second white would show TOP_LINE (8, 14, 8), so again 4 is
// used. In the cherry case the centre takes 5, then the right reel turns down 13, 14 and 15 and
// accepts 3.
const StopCase stop_cases[] = {
    {"top_line", TOP_LINE, 1, 0, {}, {8, 14, 8}, {}},
    {"wild_wild_wild", WILD_WILD_WILD, 0, 0, {}, {8, 8, 8}, {}},
    {"black_seven_wild_blocks_second_white", BLACK_SEVEN, 1, 0, {0, 0}, {8, 14, 4}, {3, 3}},
    {"black_seven_no_third_white", BLACK_SEVEN, 0, 0, {0, 0, 0}, {8, 8, 4}, {3, 3, 3}},
    {"black_seven_plain", BLACK_SEVEN, 0, 0, {1, 0, 0}, {4, 8, 8}, {3, 3, 3}},
    {"seven_cells", SEVEN, 0, 0, {0, 2, 1, 3, 0}, {8, 2, 18}, {4, 4, 1, 4, 1}},
    {"bar_a_wild", BAR_A, 1, 0, {1, 1, 0}, {0, 14, 8}, {4, 1, 4}},
    {"bar_c_cells", BAR_C, 0, 0, {1, 0, 1, 1, 2, 0}, {20, 10, 20}, {4, 1, 4, 1, 4, 1}},
    {"bar_b_two_whites", BAR_B, 0, 0, {0, 0, 0, 1}, {8, 8, 6}, {4, 4, 4, 1}},
    {"any_seven_wild_k0", ANY_SEVEN, 1, 0, {0, 1}, {2, 14, 4}, {1, 1}},
    {"any_seven_wild_k1", ANY_SEVEN, 1, 0, {1, 0}, {4, 14, 18}, {1, 1}},
    {"any_seven_centre_marked", ANY_SEVEN, 0, 0, {0, 3, 0, 1, 1}, {4, 8, 2}, {1, 6, 6, 1, 1}},
    {"any_seven_left_marked", ANY_SEVEN, 0, 0, {1, 0, 0, 0}, {8, 18, 4}, {1, 6, 1, 1}},
    {"any_seven_unmarked_k1", ANY_SEVEN, 0, 0, {1, 2, 3, 4, 0, 1}, {4, 18, 2}, {1, 6, 6, 6, 1, 1}},
    {"any_seven_unmarked_k0", ANY_SEVEN, 0, 0, {0, 1, 1, 1, 0, 1, 0}, {2, 18, 4}, {1, 6, 6, 6, 1, 1, 1}},
    {"any_bar_wild", ANY_BAR, 1, 0, {1, 0, 1, 2, 1}, {6, 14, 10}, {2, 2, 2, 2, 1}},
    {"any_bar_white_left", ANY_BAR, 0, 0, {0, 0, 1, 0, 2, 0}, {8, 12, 20}, {6, 2, 2, 2, 2, 1}},
    {"any_bar_no_late_white",
     ANY_BAR,
     0,
     0,
     {1, 0, 0, 2, 0, 2, 0, 0, 1, 1},
     {0, 12, 16},
     {6, 2, 2, 6, 2, 2, 6, 2, 2, 2}},
    {"cherry", CHERRY, 0, 0, {5, 13, 14, 15, 3}, {14, 5, 3}, {21, 21, 21, 21, 21}},
    {"cherry_chance", CHERRY_CHANCE, 1, 0, {7}, {14, 7, 14}, {21}},
    {"chance_near_miss", CHANCE, 0, 1, {0, 0, 1, 9}, {13, 9, 14}, {5, 4, 2, 21}},
    {"chance_near_miss_above", CHANCE, 0, 0, {1, 0, 0, 9}, {15, 9, 14}, {5, 4, 2, 21}},
    {"chance_plain", CHANCE, 0, 0, {2, 1, 14, 20, 6}, {20, 6, 14}, {5, 4, 21, 21, 21}},
};

// The name becomes part of the test name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, ChooseStops, ::testing::ValuesIn(stop_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Slot 5 of page 0 is earned in either time, slot 5 of page 1 in chance time alone. The notice
// state of -1 marks an award that is still waiting to be announced.
TEST(ChooseStopsChance, StarsLightAndTitlesFollowTheTime) {
    for (int chance_time : {0, 1}) {
        Game g;
        ScriptedRandom rng{0, 1, 2, 3};
        g.rng = &rng;
        g.play.outcome = CHANCE;
        g.play.chance_time = chance_time;
        choose_stops(g);
        for (int i = 41; i <= 44; ++i) EXPECT_EQ(g.lamps[i].on, 1);
        EXPECT_EQ(g.title_flags[0 * 7 + 5], 1);
        EXPECT_EQ(g.title_flags[1 * 7 + 5], chance_time);
        EXPECT_EQ(g.notice_state, -1);
    }
}

TEST(ChooseStopsLoss, AfterALossDrawsEveryCellAfreshAndRerollsWins) {
    // No win's cells are remembered, so the 0 that could have kept the left cell keeps nothing.
    // The first line is (14, 5, 2), and a cherry on the left wins with any neighbours, so all
    // three cells are drawn again, giving (1, 3, 5).
    Game g;
    // First line: a cherry on the left (R(10) until 7), rejected; second line misses.
    ScriptedRandom rng{0, 1, 3, 7, 0, 5, 2, 2, 0, 1, 1, 3, 5};
    g.rng = &rng;
    g.play.outcome = LOSS;
    g.prev_left_stop = g.prev_mid_stop = -1;
    choose_stops(g);
    EXPECT_EQ(stops_of(g), (Stops{1, 3, 5}));
    EXPECT_EQ(rng.bounds, (Bounds{2, 2, 10, 10, 2, 21, 21, 2, 2, 21, 2, 21, 21}));
    // A loss leaves nothing to keep, so a second loss in a row draws afresh.
    EXPECT_EQ(g.prev_left_stop, -1);
    EXPECT_EQ(g.prev_mid_stop, -1);
}

TEST(ChooseStopsLoss, AfterAWinMayKeepTheWinsLeftAndCentreCells) {
    Game g;
    // In each round two zeros keep cells 2 and 18 and one draw picks the right cell. Right cells 2
    // and 4 would complete winning sevens lines and are rejected; 6 shows a bar and misses.
    ScriptedRandom rng{0, 0, 2, 0, 0, 4, 0, 0, 6};
    g.rng = &rng;
    g.play.outcome = LOSS;
    g.prev_left_stop = 2;
    g.prev_mid_stop = 18;
    choose_stops(g);
    EXPECT_EQ(stops_of(g), (Stops{2, 18, 6}));
    EXPECT_EQ(rng.bounds, (Bounds{2, 2, 21, 2, 2, 21, 2, 2, 21}));
    EXPECT_EQ(g.prev_left_stop, -1);
}

struct LineCase {
    int a, b, c, win;
};

TEST(IsWinLine, Table) {
    // Some less obvious rows: a cherry in left cell 14 wins alone, as in (14, 3, 5); two white
    // wilds win around a blank, as in (8, 3, 8); the chance symbol in right cell 14 does not win
    // by itself, as in (13, 9, 14), yet (8, 14, 14) does because of its two wilds.
    const LineCase cases[] = {
        {8, 14, 8, 1},  {8, 8, 8, 1},    {4, 14, 4, 1}, {8, 14, 4, 1},  {2, 18, 2, 1},   {2, 4, 18, 1},
        {0, 6, 10, 1},  {12, 16, 20, 1}, {14, 3, 5, 1}, {1, 1, 1, 1},   {1, 3, 5, 0},    {2, 4, 6, 0},
        {13, 9, 14, 0}, {0, 14, 6, 1},   {8, 3, 8, 1},  {3, 8, 5, 0},   {14, 8, 5, 1},   {8, 14, 14, 1},
        {6, 16, 4, 0},  {4, 4, 14, 0},   {2, 8, 8, 1},  {10, 12, 8, 1}, {15, 14, 13, 0},
    };
    for (const LineCase& c : cases) EXPECT_EQ(is_win_line(c.a, c.b, c.c), c.win) << c.a << "," << c.b << "," << c.c;
}

TEST(Strip, SymbolsOfTheCells) {
    using namespace symbol;
    // Names that are also outcomes need the symbol:: prefix even with the using directive, since
    // both would be visible and the plain name would be ambiguous.
    EXPECT_EQ(strip_symbol(0, 0), symbol::BAR_A);
    EXPECT_EQ(strip_symbol(2, 4), symbol::BLACK_SEVEN);
    EXPECT_EQ(strip_symbol(1, 8), WHITE_WILD);
    // Cell 14 holds a different symbol on each reel: cherry, black wild and chance.
    EXPECT_EQ(strip_symbol(0, 14), symbol::CHERRY);
    EXPECT_EQ(strip_symbol(1, 14), BLACK_WILD);
    EXPECT_EQ(strip_symbol(2, 14), symbol::CHANCE);
    EXPECT_EQ(strip_symbol(1, 20), symbol::BAR_C);
    EXPECT_EQ(strip_symbol(1, 13), BLANK);
    // 22 is one past the highest cell that R(21) can give, and it must read as blank.
    EXPECT_EQ(strip_symbol(1, 22), BLANK);
}

// What each reel shows, as the player reads the line.
bool is_wild(int reel, int cell) {
    const int s = strip_symbol(reel, cell);
    return s == symbol::WHITE_WILD || s == symbol::BLACK_WILD;
}

int count_symbol(const Stops& s, int sym) {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += strip_symbol(i, s[i]) == sym;
    return n;
}

int count_wilds(const Stops& s) { return is_wild(0, s[0]) + is_wild(1, s[1]) + is_wild(2, s[2]); }

// Three wilds pass as well, so the caller limits the number of wilds separately.
bool all_of_or_wild(const Stops& s, int sym) {
    for (int i = 0; i < 3; ++i)
        if (strip_symbol(i, s[i]) != sym && !is_wild(i, s[i])) return false;
    return true;
}

bool is_bar(int sym) { return sym == symbol::BAR_A || sym == symbol::BAR_B || sym == symbol::BAR_C; }

void expect_line_shows(int outcome, int wild, const Stops& s) {
    SCOPED_TRACE(::testing::Message() << "outcome " << outcome << " wild " << wild << " stops " << s[0] << "," << s[1]
                                      << "," << s[2]);
    const int win = is_win_line(s[0], s[1], s[2]);
    const bool centre_black = strip_symbol(1, s[1]) == symbol::BLACK_WILD;
    // Relies on the outcomes from BLACK_SEVEN to ANY_BAR being consecutive. Within them the black
    // wild sits in the centre exactly when the wild flag is set.
    if (outcome >= BLACK_SEVEN && outcome <= ANY_BAR) {
        EXPECT_EQ(centre_black, wild == 1);
    }
    switch (outcome) {
    case TOP_LINE: EXPECT_EQ(s, (Stops{8, 14, 8})); break;
    case WILD_WILD_WILD: EXPECT_EQ(s, (Stops{8, 8, 8})); break;
    case BLACK_SEVEN:
    case SEVEN:
    case BAR_C:
    case BAR_B:
    case BAR_A: {
        // Indexed by the outcome's value, so it must follow the order of the outcome enum; the
        // zeros belong to outcomes that do not reach this branch.
        static const int sym[8] = {
            0, 0, symbol::BLACK_SEVEN, symbol::SEVEN, 0, symbol::BAR_C, symbol::BAR_B, symbol::BAR_A};
        EXPECT_TRUE(all_of_or_wild(s, sym[outcome]));
        EXPECT_LT(count_wilds(s), 3);  // never a WILD line
        EXPECT_EQ(win, 1);
        break;
    }
    case ANY_SEVEN:
        EXPECT_EQ(count_symbol(s, symbol::BLACK_SEVEN), 1);
        EXPECT_GE(count_symbol(s, symbol::SEVEN), 1);
        EXPECT_LE(count_wilds(s), 1);
        EXPECT_EQ(win, 1);
        break;
    case ANY_BAR:
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(is_bar(strip_symbol(i, s[i])) || is_wild(i, s[i]));
        // Wilds count towards every bar, so three matching cells including wilds would be a line
        // of BAR_A, BAR_B or BAR_C instead of mixed bars.
        for (int b : {int{symbol::BAR_A}, int{symbol::BAR_B}, int{symbol::BAR_C}})
            EXPECT_LE(count_symbol(s, b) + count_wilds(s), 2);
        EXPECT_LE(count_wilds(s), 1);
        EXPECT_EQ(win, 1);
        break;
    case CHERRY:
        EXPECT_EQ(s[0], 14);
        // Keeps the chance symbol in cell 14 and both its neighbours off the right reel when the
        // outcome is not a chance.
        EXPECT_TRUE(s[2] < 13 || s[2] > 15);
        EXPECT_EQ(win, 1);
        break;
    case CHERRY_CHANCE:
        EXPECT_EQ(s[0], 14);
        EXPECT_EQ(s[2], 14);
        EXPECT_EQ(win, 1);
        break;
    case CHANCE:
        // The chance symbol on the right, no cherry on the line (the line check may
        // still read a white WILD beside the black one as a win).
        EXPECT_EQ(s[2], 14);
        EXPECT_NE(s[0], 14);
        break;
    default:
        EXPECT_EQ(win, 0);
        EXPECT_TRUE(s[2] < 13 || s[2] > 15);
        break;
    }
}

TEST(ChooseStopsProperty, EveryLineShowsItsOutcome) {
    kit::Mt19937Random mt(77);
    // One game serves all rounds on purpose: the first LOSS of a round follows a winning outcome
    // and may reuse its cells, the second follows a loss and may not.
    Game g;
    g.rng = &mt;
    for (int round = 0; round < 3000; ++round) {
        for (int outcome = 0; outcome <= LOSS; ++outcome) {
            for (int wild = 0; wild <= 1; ++wild) {
                // These pairs contradict themselves: TOP_LINE shows the black wild in the centre,
                // and WILD_WILD_WILD consists of white ones.
                if ((outcome == TOP_LINE && wild == 0) || (outcome == WILD_WILD_WILD && wild == 1)) continue;
                g.play.outcome = outcome;
                g.play.wild_flag = wild;
                choose_stops(g);
                expect_line_shows(outcome, wild, stops_of(g));
                // Later rounds would repeat the same failure thousands of times, so the first one
                // ends the test.
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

TEST(OffChanceCell, SkipsTheCellsAroundTheSpecialOne) {
    Game g;
    ScriptedRandom rng{13, 14, 15, 12};
    g.rng = &rng;
    EXPECT_EQ(off_chance_cell(g), 12);
    EXPECT_EQ(rng.bounds, (Bounds{21, 21, 21, 21}));
}

}  // namespace
}  // namespace korvane
