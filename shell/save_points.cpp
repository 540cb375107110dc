/*
 * Compares a few marks of the game between successive calls to find the moments to save, and
 * builds the bytes for them. The marks of the previous call are its only memory. The bytes come
 * from a scratch copy, whose round is closed there.
 */
#include "shell/save_points.h"

#include <algorithm>

#include "kit/random.h"
#include "rules/round.h"
#include "shell/save.h"
#include "state/hooks.h"

namespace korvane {

SavePoints::Marks SavePoints::marks_of(const Game& g) {
    Marks m;
    m.drawn = g.round_phase == PHASE_SPIN && g.spin_frames > 0;
    m.at_rest = g.round_phase == PHASE_BET || g.round_phase == PHASE_NEXT;
    for (int32_t f : g.title_flags) m.titles += f != 0;
    const int32_t settings[] = {g.se_volume,     g.bgm_volume,           g.play.game_speed,
                                g.play.auto_bet, g.play.machine_setting, g.screenshot_count};
    std::copy(std::begin(settings), std::end(settings), m.settings);
    return m;
}

bool SavePoints::reached(const Game& g) {
    const Marks now = marks_of(g);
    const Marks before = last_;
    const bool first = first_;
    last_ = now;
    first_ = false;
    if (first) return false;  // the state just loaded is what the file holds
    // Phases count on entry only: drawn reading false, true, true over three calls gives one save
    // point, at the second.
    return (now.drawn && !before.drawn) || (now.at_rest && !before.at_rest) || now.titles != before.titles ||
           !std::equal(std::begin(now.settings), std::end(now.settings), std::begin(before.settings));
}

std::vector<uint8_t> settled_save_image(const Game& g, Game& scratch) {
    scratch = g;
    kit::Mt19937Random rng = kit::random();
    // Both pointers came over with the copy; they are replaced before close_round, which would
    // otherwise be handed the live game's own.
    scratch.rng = &rng;
    scratch.hooks = &silent_hooks();
    scratch.play.auto_play = AUTO_PLAY_OFF;
    close_round(scratch);
    return save_image(scratch);
}

}  // namespace korvane
