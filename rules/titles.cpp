/*
 * Awards titles by comparing the play state with fixed thresholds, keeping one flag per page and
 * slot in g.title_flags. check_game_titles judges a single game by its outcome, streaks and combo;
 * check_round_titles judges total plays and the run of chance time. Both go through award_title,
 * which passes over a title already held and otherwise leaves a pending notice. That notice stays
 * pending until check_round_titles marks it shown.
 */
#include "rules/titles.h"

namespace korvane {

namespace {

bool earned(const Game& g, int page, int slot) { return g.title_flags[page * TITLE_SLOTS + slot] == 1; }

void award_by_outcome(Game& g) {
    const PlayState& p = g.play;
    if (p.outcome == BLACK_SEVEN) award_title(g, 0, 1);
    if (p.outcome == WILD_WILD_WILD) award_title(g, 1, 1);
    if (p.outcome == TOP_LINE) {
        award_title(g, 2, 1);
        // The thresholds add up: a combo of 7 passes both tests, and award_title drops what is
        // already held.
        if (p.combo >= 3) award_title(g, 3, 1);
        if (p.combo >= 7) award_title(g, 4, 1);
    }
}

void award_by_streaks(Game& g) {
    const PlayState& p = g.play;
    if (p.cherry_streak >= 3) award_title(g, 2, 5);
    if (p.cherry_streak >= 5) award_title(g, 4, 6);
    if (p.loss_streak >= 60) award_title(g, 3, 5);
    if (p.loss_streak >= 100) award_title(g, 4, 5);
    if (p.combo >= 20) award_title(g, 4, 3);
}

void award_normal_runs(Game& g) {
    const PlayState& p = g.play;
    if (p.combo >= 6) award_title(g, 1, 3);  // a run of anything, held losses too
    // A loss can carry a combo but earns nothing here. A win with a combo of 5 gets the titles for
    // 3 and 5.
    if (p.outcome != LOSS && p.combo >= 3) {
        award_title(g, 0, 3);
        if (p.combo >= 5) award_title(g, 2, 2);
        if (p.combo >= 10) award_title(g, 4, 2);
    }
}

void award_chance_runs(Game& g) {
    const PlayState& p = g.play;
    if (p.combo >= 4) award_title(g, 0, 4);
    if (p.combo >= 7) award_title(g, 1, 4);
    if (p.combo >= 10) award_title(g, 2, 3);
}

}  // namespace

void award_title(Game& g, int page, int slot) {
    // The slot is held to the page's own title count, so an empty slot is never awarded or
    // flagged.
    if (page < 0 || page >= TITLE_PAGES || slot < 0 || slot >= titles_per_page[page]) return;
    if (earned(g, page, slot)) return;
    g.title_flags[page * TITLE_SLOTS + slot] = 1;
    // There is room for one notice: when a check earns several titles, each gets its flag but the
    // last one awarded is announced.
    g.notice_state = NOTICE_PENDING;
    g.notice_page = page;
    g.notice_slot = slot;
}

void check_game_titles(Game& g) {
    const PlayState& p = g.play;
    award_by_outcome(g);
    award_by_streaks(g);
    bool cherry_pair_checked = false;
    if (p.chance_time == 0) {
        award_normal_runs(g);
    } else {
        award_chance_runs(g);
        if (p.outcome == CHERRY_CHANCE) {
            if (g.title_prev_outcome == CHERRY) award_title(g, 3, 4);
            cherry_pair_checked = true;
        }
    }
    // This order of the pair counts in and out of chance time; the reverse order above counts in
    // chance time only.
    if (!cherry_pair_checked && p.outcome == CHERRY && g.title_prev_outcome == CHERRY_CHANCE) award_title(g, 2, 6);
    // Stored last, because both pair tests need the outcome of the game before.
    g.title_prev_outcome = p.outcome;
}

void check_round_titles(Game& g) {
    const PlayState& p = g.play;
    static const int play_marks[TITLE_PAGES] = {1500, 5000, 10000, 30000, 100000};
    for (int page = 0; page < TITLE_PAGES; ++page)
        if (g.stats_total.plays >= play_marks[page] && !earned(g, page, 0)) award_title(g, page, 0);
    if (p.chance_games >= 150) award_title(g, 3, 3);
    if (p.chance_games >= 300) award_title(g, 4, 4);
    // bet is at least 1 whenever a round is settled; a damaged save could say otherwise.
    // Whole multiples of the bet won, compared without dividing (this runs every game).
    const auto won_bets = [&p](int times) { return p.bet > 0 && p.chance_won >= int64_t{times} * p.bet; };
    if (won_bets(100)) award_title(g, 1, 6);
    if (won_bets(500)) {
        award_title(g, 2, 4);
        g.notice_state = NOTICE_SHOWN;
        return;
    }
    if (g.notice_state == NOTICE_PENDING) g.notice_state = NOTICE_SHOWN;
}

}  // namespace korvane
