#include "rules/lottery.h"

#include <cstdint>

#include "kit/debug.h"
#include "rules/play.h"
#include "rules/titles.h"

namespace korvane {

const int32_t payout_multipliers[10] = {1000, 300, 80, 50, 15, 7, 5, 3, 2, 1};

const SettingRanges setting_ranges[7] = {
    {50, 13100, 9000}, {47, 12800, 8700}, {44, 12100, 8000}, {42, 11500, 7500},
    {40, 11000, 7300}, {39, 10500, 7000}, {36, 10000, 6700},
};

namespace {

// A stored number that a hold turns into a LOSS: the lottery never draws it fresh.
constexpr int HELD_LOSS_NUMBER = 7777;
constexpr int CHANGED_BET_NUMBER = 10000;

// Upper bound (inclusive) of each outcome's numbers; LOSS takes the rest.
constexpr int outcome_last_number[12] = {0, 3, 11, 31, 81, 179, 399, 819, 1509, 1559, 1729, 1819};

void note_fresh_best(Game& g, int32_t StatsBlock::*field) {
    if (g.stats_since_start.*field == 0) g.stats_since_start.*field = 1;
    if (g.stats_total.*field == 0) g.stats_total.*field = 1;
}

void update_fresh_streaks(PlayState& p, int previous) {
    if (previous == LOSS) {
        p.loss_streak = saturating_add(p.loss_streak, 1);
        return;
    }
    p.loss_streak = 0;
    if (previous == CHERRY_CHANCE)
        p.cherry_streak = 0;
    else if (previous == CHERRY)
        p.cherry_streak = saturating_add(p.cherry_streak, 1);
}

// Normal time: a hold repeats the stored number; a fresh draw may store 7777.
int draw_normal(Game& g, const SettingRanges& s, int& stored, int previous) {
    PlayState& p = g.play;
    if (R(g, s.hold_range) < 10) {
        g.lottery_held = 1;
        if (R(g, 99) == 0) {
            light_star_lamps(g);
            award_title(g, 0, 5);
        }
        p.combo = saturating_add(p.combo, 1);
        raise_best(g, &StatsBlock::max_combo, p.combo);
        p.loss_streak = previous == LOSS ? saturating_add(p.loss_streak, 1) : 0;
        return stored;
    }
    int x = R(g, s.normal_range);
    stored = (x >= 1561 && x <= 1689) ? HELD_LOSS_NUMBER : x;
    note_fresh_best(g, &StatsBlock::max_combo);
    return x;
}

// Chance time: only a stored number below 1690 can be held, and more often.
int draw_chance(Game& g, const SettingRanges& s, int& stored) {
    PlayState& p = g.play;
    if (stored < 1690 && R(g, s.hold_range) / 3 < 10) {
        g.lottery_held = 1;
        p.combo = saturating_add(p.combo, 1);
        raise_best(g, &StatsBlock::max_chance_combo, p.combo);
        p.loss_streak = 0;
        return stored;
    }
    int x = R(g, s.chance_range);
    stored = x;
    note_fresh_best(g, &StatsBlock::max_chance_combo);
    return x;
}

int draw_wild_flag(Game& g, int outcome) {
    if (outcome == TOP_LINE) return 1;
    if (outcome == WILD_WILD_WILD) return 0;
    return R(g, 6) == 0 ? 1 : 0;
}

void draw_outcome_from(Game& g, int bet_changed) {
    PlayState& p = g.play;
    const SettingRanges& s = ranges_of(g);
    const int previous = p.outcome;
    int stored = g.lottery_number;
    if (bet_changed == 1) {
        p.combo = 1;
        stored = CHANGED_BET_NUMBER;
    }
    g.lottery_held = 0;
    int x = p.chance_time == 0 ? draw_normal(g, s, stored, previous) : draw_chance(g, s, stored);
    const bool fresh = g.lottery_held == 0;
    if (fresh) update_fresh_streaks(p, previous);
    g.lottery_number = stored;
    p.outcome = outcome_of_number(x);
    p.wild_flag = draw_wild_flag(g, p.outcome);
    if (fresh) p.combo = (previous == LOSS || p.outcome != previous) ? 1 : p.combo + 1;
    check_game_titles(g);
}

}  // namespace

int pick_machine_setting(Game& g) {
    static const int8_t setting_of[23] = {0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 6, 6};
    return setting_of[R(g, 22)];
}

int outcome_of_number(int x) {
    if (x < 0) return LOSS;
    // The bounds rise, so the outcome is the count of those below x (LOSS past the
    // last): compares without branches, one game's worth of mispredictions saved.
    int o = 0;
    for (int k = 0; k < 12; ++k) o += x > outcome_last_number[k];
    return o;
}

const SettingRanges& ranges_of(const Game& g) { return setting_ranges[setting_in_table(g.play.machine_setting)]; }

void draw_outcome(Game& g, int bet_changed) { draw_outcome_from(g, bet_changed); }

void get_win(Game& g) {
    PlayState& p = g.play;
    const int o = p.outcome;
    int64_t m;
    if (o >= TOP_LINE && o <= ANY_BAR) {
        m = payout_multipliers[o];
        if (p.wild_flag == 1 && o >= BLACK_SEVEN) m *= 2;
    } else if (o == CHERRY || o == CHERRY_CHANCE) {
        m = payout_multipliers[9];
    } else if (o == CHANCE) {
        m = p.win;  // 0 unless a save was written in the middle of a payout
    } else {
        kit::debug_print("get_winエラーです\n");
        m = p.win;
    }
    int64_t w = static_cast<int64_t>(p.bet) * m;
    // Only a damaged save can push this past the counter's range.
    if (w > INT32_MAX) w = INT32_MAX;
    if (w < INT32_MIN) w = INT32_MIN;
    p.win = static_cast<int32_t>(w);
}

}  // namespace korvane
