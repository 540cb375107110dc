#include "shell/state_hash.h"

#include <string>
#include <vector>

namespace korvane {

namespace {

// Walks the fields in their fixed order, handing each name and value to `add`.
template <typename Add>
void each_field(const Game& g, uint64_t rng_position, Add&& add) {
    const PlayState& p = g.play;
    add("credit", p.credit);
    add("bet", p.bet);
    add("machine_setting", p.machine_setting);
    add("chance_time", p.chance_time);
    add("outcome", p.outcome);
    add("wild_flag", p.wild_flag);
    static const char* const reserved[5] = {"reserved[0]", "reserved[1]", "reserved[2]", "reserved[3]",
                                            "reserved[4]"};
    for (int i = 0; i < 5; ++i) add(reserved[i], p.reserved[i]);
    add("win", p.win);
    add("pay_rest", p.pay_rest);
    add("chance_rest", p.chance_rest);
    add("chance_games", p.chance_games);
    add("game_speed", p.game_speed);
    add("auto_play", p.auto_play);
    add("auto_bet", p.auto_bet);
    add("combo", p.combo);
    add("chance_won", p.chance_won);
    add("cherry_streak", p.cherry_streak);
    add("loss_streak", p.loss_streak);

    auto stats = [&](const char* total, const char* since_start, auto member) {
        add(total, g.stats_total.*member);
        add(since_start, g.stats_since_start.*member);
    };
    stats("stats_total.plays", "stats_since_start.plays", &StatsBlock::plays);
    stats("stats_total.coins_in", "stats_since_start.coins_in", &StatsBlock::coins_in);
    stats("stats_total.coins_out", "stats_since_start.coins_out", &StatsBlock::coins_out);
    stats("stats_total.max_combo", "stats_since_start.max_combo", &StatsBlock::max_combo);
    stats("stats_total.max_chance_rest", "stats_since_start.max_chance_rest", &StatsBlock::max_chance_rest);
    stats("stats_total.max_chance_combo", "stats_since_start.max_chance_combo", &StatsBlock::max_chance_combo);
    stats("stats_total.max_chance_games", "stats_since_start.max_chance_games", &StatsBlock::max_chance_games);

    static const std::vector<std::string> flag_names = [] {
        std::vector<std::string> v;
        for (int i = 0; i < TITLE_COUNT; ++i) v.push_back("title_flags[" + std::to_string(i) + "]");
        return v;
    }();
    for (int i = 0; i < TITLE_COUNT; ++i) add(flag_names[i].c_str(), g.title_flags[i]);

    add("bgm_level", g.bgm_level);
    add("se_volume", g.se_volume);
    add("bgm_volume", g.bgm_volume);
    add("lottery_number", g.lottery_number);
    add("screenshot_count", g.screenshot_count);

    add("scene", g.scene);
    add("exit_request", g.exit_request ? 1 : 0);
    add("round_phase", g.round_phase);
    add("banner_mode", g.banner_mode);
    add("banner_timer", g.banner_timer);
    add("pay_step", g.pay_step);
    add("pay_wait", g.pay_wait);
    add("fanfare_slot", g.fanfare_slot);
    add("bet_changed", g.bet_changed);
    add("last_bet", g.last_bet);
    add("title_prev_outcome", g.title_prev_outcome);
    add("lottery_held", g.lottery_held);
    add("notice_state", g.notice_state);
    add("notice_page", g.notice_page);
    add("notice_slot", g.notice_slot);

    static const char* const reel_names[3][3] = {
        {"reels[0].position", "reels[0].spin_state", "reels[0].stop_index"},
        {"reels[1].position", "reels[1].spin_state", "reels[1].stop_index"},
        {"reels[2].position", "reels[2].spin_state", "reels[2].stop_index"},
    };
    for (int i = 0; i < 3; ++i) {
        add(reel_names[i][0], g.reels[i].position);
        add(reel_names[i][1], g.reels[i].spin_state);
        add(reel_names[i][2], g.reels[i].stop_index);
    }
    add("spin_frames", g.spin_frames);
    add("next_reel", g.next_reel);
    add("settle_frames", g.settle_frames);
    add("prev_left_stop", g.prev_left_stop);
    add("prev_mid_stop", g.prev_mid_stop);

    add("lamp_pattern", g.lamp_pattern);
    add("lamp_timer", g.lamp_timer);
    add("bgm_loaded_level", g.bgm_loaded_level);
    add("bgm_switch", g.bgm_switch);
    add("bgm_last_level", g.bgm_last_level);
    add("bgm_fade", g.bgm_fade);
    add("bgm_fade_mode", g.bgm_fade_mode);

    add("menu_page", g.menu_page);
    add("main_cursor", g.main_cursor);
    add("menu_cursor", g.menu_cursor);
    add("menu_page_index", g.menu_page_index);
    add("menu_anim", g.menu_anim);
    add("menu_timer", g.menu_timer);
    add("menu_pending", g.menu_pending);
    add("menu_target_page", g.menu_target_page);
    add("menu_index_step", g.menu_index_step);
    add("menu_height", g.menu_height);
    add("menu_height_speed", g.menu_height_speed);

    add("random generator position", static_cast<int64_t>(rng_position));
}

struct Names {
    const char* name[STATE_FIELDS] = {};
    Names() {
        static const Game blank;
        int n = 0;
        each_field(blank, 0, [&](const char* field, int64_t) {
            if (n < STATE_FIELDS) name[n] = field;
            ++n;
        });
    }
};

}  // namespace

void take_snapshot(const Game& g, uint64_t rng_position, StateSnapshot& out) {
    int n = 0;
    each_field(g, rng_position, [&](const char*, int64_t v) {
        if (n < STATE_FIELDS) out.value[n] = v;
        ++n;
    });
}

const char* state_field_name(int index) {
    static const Names names;
    return index >= 0 && index < STATE_FIELDS ? names.name[index] : "?";
}

uint32_t state_checksum(const StateSnapshot& s) {
    uint32_t h = 2166136261u;
    for (int64_t v : s.value) {
        uint64_t u = static_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint8_t>(u >> (8 * i));
            h *= 16777619u;
        }
    }
    return h;
}

int first_difference(const StateSnapshot& a, const StateSnapshot& b) {
    for (int i = 0; i < STATE_FIELDS; ++i)
        if (a.value[i] != b.value[i]) return i;
    return -1;
}

}  // namespace korvane
