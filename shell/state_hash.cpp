/*
 * Flattens a game into a fixed-length array of numbers, so that two states can be compared or
 * hashed value by value. One walk, each_field, decides both order and names: take_snapshot keeps
 * the values it hands out, and Names runs it once over a blank game to keep the names, so an index
 * means the same field in both. Adding, removing or moving an add call shifts the indexes after
 * it, and snapshots stored earlier no longer line up. STATE_FIELDS has to match the number of
 * values the walk hands out.
 */
#include "shell/state_hash.h"

#include <string>
#include <vector>

#include "shell/saved_fields.h"

namespace korvane {

namespace {

// The window as the check has always recorded it, one number: the frames it has
// moved, or from 1000 on the frames it has stood (from 1001 once closed).
int64_t window_record(const Game& g) {
    switch (g.menu_window) {
    case WINDOW_OPEN: return 1000 + int64_t(g.menu_frames);
    case WINDOW_CLOSED: return 1001 + int64_t(g.menu_frames);
    default: return g.menu_frames;
    }
}

// Walks the fields in their fixed order, handing each name and value to `add`.
template <typename Add>
void each_field(const Game& g, uint64_t rng_position, Add&& add) {
    // The saved fields come first, in the check's own order: PlayState, each
    // statistic of both records, the title flags, the settings line.
    static const std::vector<std::string> since_start_names = [] {
        std::vector<std::string> v;
        // An entry for every saved field, statistic or not, so that k indexes both lists. The list
        // is static because Names holds on to the c_str pointers.
        for (const SavedField& f : saved_fields()) v.push_back(since_start_name(f));
        return v;
    }();
    const std::vector<SavedField>& fields = saved_fields();
    // The table is in file order, statistics first, so it is walked once per part to put PlayState
    // in front. Each statistic is followed at once by its since-start twin.
    for (SavedPart part : {SavedPart::PLAY, SavedPart::STATS, SavedPart::TITLE_FLAGS, SavedPart::SETTINGS_LINE})
        for (size_t k = 0; k < fields.size(); ++k) {
            const SavedField& f = fields[k];
            if (f.part != part) continue;
            add(f.name.c_str(), saved_value(g, f));
            if (part == SavedPart::STATS) add(since_start_names[k].c_str(), since_start_value(g, f));
        }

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
    add("menu_timer", window_record(g));
    add("menu_pending", g.menu_pending);
    add("menu_target_page", g.menu_target_page);
    add("menu_index_step", g.menu_index_step);
    add("menu_height", g.menu_height);
    add("menu_height_speed", g.menu_height_speed);

    // The cast could turn a huge count negative, but equal positions still give equal values.
    add("random generator position", static_cast<int64_t>(rng_position));
}

struct Names {
    const char* name[STATE_FIELDS] = {};
    Names() {
        static const Game blank;
        int n = 0;
        // The names do not depend on the values, so a blank game and position 0 will do.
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
        // A value beyond STATE_FIELDS is counted but not stored, which keeps the write inside the
        // array; were there too few, the tail of out would keep what it held.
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
            // Shifting takes the low byte first whatever the machine's byte order: 258 is hashed
            // as 2, 1 and six zeros, -1 as eight bytes of 255.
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
