/*
 * Builds one table that ties each saved field's name to its place in the save's records and its
 * place in SavedState. The member lists give names and offsets within their structs; build joins
 * them in file order, and the lookups search the result. The order of the lists is therefore the
 * file format: a member inserted or moved shifts the record offset of those after it. The table is
 * made on first use and then shared.
 */
#include "shell/saved_fields.h"

#include <type_traits>

namespace korvane {

static_assert(std::is_standard_layout_v<SavedState>, "saved fields are found by their offsets");

namespace {

struct Member {
    const char* name;
    size_t at;
};

// These seven come first in the records, so plays is at 0, coins_in at 4 and max_chance_games at
// 24.
const Member stats_members[] = {
    {"plays", offsetof(StatsBlock, plays)},
    {"coins_in", offsetof(StatsBlock, coins_in)},
    {"coins_out", offsetof(StatsBlock, coins_out)},
    {"max_combo", offsetof(StatsBlock, max_combo)},
    {"max_chance_rest", offsetof(StatsBlock, max_chance_rest)},
    {"max_chance_combo", offsetof(StatsBlock, max_chance_combo)},
    {"max_chance_games", offsetof(StatsBlock, max_chance_games)},
};

// The array's elements are listed one by one, 4 bytes apart, because each entry of the table
// stands for a single 32-bit value.
const Member play_members[] = {
    {"credit", offsetof(PlayState, credit)},
    {"bet", offsetof(PlayState, bet)},
    {"machine_setting", offsetof(PlayState, machine_setting)},
    {"chance_time", offsetof(PlayState, chance_time)},
    {"outcome", offsetof(PlayState, outcome)},
    {"wild_flag", offsetof(PlayState, wild_flag)},
    {"reserved[0]", offsetof(PlayState, reserved) + 0},
    {"reserved[1]", offsetof(PlayState, reserved) + 4},
    {"reserved[2]", offsetof(PlayState, reserved) + 8},
    {"reserved[3]", offsetof(PlayState, reserved) + 12},
    {"reserved[4]", offsetof(PlayState, reserved) + 16},
    {"win", offsetof(PlayState, win)},
    {"pay_rest", offsetof(PlayState, pay_rest)},
    {"chance_rest", offsetof(PlayState, chance_rest)},
    {"chance_games", offsetof(PlayState, chance_games)},
    {"game_speed", offsetof(PlayState, game_speed)},
    {"auto_play", offsetof(PlayState, auto_play)},
    {"auto_bet", offsetof(PlayState, auto_bet)},
    {"combo", offsetof(PlayState, combo)},
    {"chance_won", offsetof(PlayState, chance_won)},
    {"cherry_streak", offsetof(PlayState, cherry_streak)},
    {"loss_streak", offsetof(PlayState, loss_streak)},
};

// Offsets here are from the start of SavedState, unlike the two lists above, so build adds no base
// to them.
const Member settings_members[] = {
    {"bgm_level", offsetof(SavedState, bgm_level)},
    {"se_volume", offsetof(SavedState, se_volume)},
    {"bgm_volume", offsetof(SavedState, bgm_volume)},
    {"lottery_number", offsetof(SavedState, lottery_number)},
    {"screenshot_count", offsetof(SavedState, screenshot_count)},
};

std::vector<SavedField> build() {
    std::vector<SavedField> v;
    int offset = 0;
    auto add = [&](std::string name, SavedPart part, size_t at) {
        const bool in_records = part != SavedPart::SETTINGS_LINE;
        // A settings field has no place in the records: it gets -1 and leaves the running offset
        // alone.
        v.push_back({std::move(name), part, in_records ? offset : -1, at});
        if (in_records) offset += 4;
    };
    for (const Member& m : stats_members)
        add(std::string("stats_total.") + m.name, SavedPart::STATS, offsetof(SavedState, stats_total) + m.at);
    // Title flags start at 28, after the seven statistics, so title_flags[2] is at 36 and the play
    // fields begin at 28 + 4 * TITLE_COUNT.
    for (int i = 0; i < TITLE_COUNT; ++i)
        add("title_flags[" + std::to_string(i) + "]", SavedPart::TITLE_FLAGS,
            offsetof(SavedState, title_flags) + 4 * static_cast<size_t>(i));
    for (const Member& m : play_members) add(m.name, SavedPart::PLAY, offsetof(SavedState, play) + m.at);
    for (const Member& m : settings_members) add(m.name, SavedPart::SETTINGS_LINE, m.at);
    return v;
}

}  // namespace

const std::vector<SavedField>& saved_fields() {
    // Never changed after it is built, so the pointers saved_field returns stay good while the
    // program runs.
    static const std::vector<SavedField> fields = build();
    return fields;
}

int32_t since_start_value(const SavedState& s, const SavedField& total) {
    // total must be a STATS field: its distance from the start of stats_total is applied to
    // stats_since_start, which relies on both blocks having the same layout. For a field placed
    // before stats_total the unsigned subtraction would wrap.
    const size_t in_block = total.at - offsetof(SavedState, stats_total);
    return *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(&s.stats_since_start) + in_block);
}

std::string since_start_name(const SavedField& total) {
    // Keeps what follows the first dot: "stats_total.plays" becomes "stats_since_start.plays".
    return "stats_since_start." + total.name.substr(total.name.find('.') + 1);
}

const SavedField* saved_field(const std::string& name) {
    for (const SavedField& f : saved_fields())
        if (f.name == name) return &f;
    return nullptr;
}

int save_offset(const std::string& name) {
    const SavedField* f = saved_field(name);
    // -1 has two meanings here: a name that is not in the table, or a field of the settings line.
    return f ? f->offset : -1;
}

}  // namespace korvane
