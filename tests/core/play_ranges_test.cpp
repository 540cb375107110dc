// Counters a damaged save could hold that no game leaves: they load as the nearest
// value play could have left, and what real play leaves loads unchanged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "kit/random.h"
#include "rules/play.h"
#include "shell/play_ranges.h"
#include "shell/save.h"
#include "state/hooks.h"
#include "temp_dir.h"

using ::testing::HasSubstr;
using ::testing::Not;

using namespace korvane;

namespace {

constexpr size_t CREDIT = 168, CHANCE_TIME = 180, OUTCOME = 184, WILD = 188, CHANCE_REST = 220, CHANCE_GAMES = 224,
                 GAME_SPEED = 228, COMBO = 240, CHANCE_WON = 244, CHERRY = 248, LOSSES = 252;

struct Field {
    size_t offset;
    int32_t value;
};

// A save of a game in progress with the given fields changed.
SaveFileBytes save_with(std::initializer_list<Field> fields) {
    SaveFileBytes s;
    s.present = true;
    s.bytes.assign(256, 0);
    const std::string line = "-1,100,100,10000,0";
    s.bytes.insert(s.bytes.end(), line.begin(), line.end());
    for (Field f : std::initializer_list<Field>{{CREDIT, 500}, {GAME_SPEED, 1}})
        std::memcpy(&s.bytes[f.offset], &f.value, 4);
    for (Field f : fields) std::memcpy(&s.bytes[f.offset], &f.value, 4);
    return s;
}

int32_t field(const Game& g, size_t offset) {
    const int32_t* play = &g.play.credit;
    return play[(offset - 168) / 4];
}

TEST(PlayRanges, DamagedCountersLoadAsPlayCouldLeaveThem) {
    struct Case {
        const char* what;
        std::initializer_list<Field> file;
        std::initializer_list<Field> loads;
    };
    const Case cases[] = {
        {"games left outside chance time",
         {{CHANCE_REST, INT_MAX}, {CHANCE_GAMES, 7}, {CHANCE_WON, 90}},
         {{CHANCE_TIME, 0}, {CHANCE_REST, 0}, {CHANCE_GAMES, 0}, {CHANCE_WON, 0}}},
        {"the lowest games left outside chance time", {{CHANCE_REST, INT_MIN}}, {{CHANCE_REST, 0}}},
        {"the lowest games left in chance time", {{CHANCE_TIME, 1}, {CHANCE_REST, INT_MIN}}, {{CHANCE_REST, 1}}},
        {"endless chance time",
         {{CHANCE_TIME, 1}, {CHANCE_REST, INT_MAX}, {CHANCE_GAMES, INT_MAX}, {CHANCE_WON, INT_MAX}},
         {{CHANCE_REST, MAX_CHANCE_GAMES}, {CHANCE_GAMES, MAX_CHANCE_GAMES}, {CHANCE_WON, MAX_CHANCE_GAMES * 18000}}},
        {"negative chance counts",
         {{CHANCE_TIME, 1}, {CHANCE_REST, 3}, {CHANCE_GAMES, -5}, {CHANCE_WON, -1}},
         {{CHANCE_REST, 3}, {CHANCE_GAMES, 0}, {CHANCE_WON, 0}}},
        {"the longest real chance time is kept",
         {{CHANCE_TIME, 1}, {CHANCE_REST, MAX_CHANCE_GAMES}, {CHANCE_GAMES, MAX_CHANCE_GAMES}},
         {{CHANCE_REST, MAX_CHANCE_GAMES}, {CHANCE_GAMES, MAX_CHANCE_GAMES}}},
        {"a combo that would overflow", {{COMBO, INT_MAX}}, {{COMBO, MAX_COMBO}}},
        {"negative streaks and combo",
         {{COMBO, -4}, {CHERRY, INT_MIN}, {LOSSES, -1}},
         {{COMBO, 0}, {CHERRY, 0}, {LOSSES, 0}}},
        {"an outcome no lottery draws", {{OUTCOME, 99}, {WILD, 5}}, {{OUTCOME, LOSS}, {WILD, 0}}},
        {"an outcome below the table", {{OUTCOME, INT_MIN}, {WILD, 1}}, {{OUTCOME, TOP_LINE}, {WILD, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g;
        read_save(g, save_with(c.file));
        for (Field f : c.loads) EXPECT_EQ(field(g, f.offset), f.value) << "offset " << f.offset;
    }
}

// Free games from a damaged save: from chance_rest at either end, outside chance
// time, the games still cost coins as often as they should (chance time is a
// fifth of the games at setting 0, never most of them).
TEST(PlayRanges, ADamagedSaveGivesNoEndlessFreeGames) {
    for (int32_t rest : {INT_MAX, INT_MIN}) {
        SCOPED_TRACE(rest);
        Game g;
        read_save(g, save_with({{CHANCE_REST, rest}}));
        kit::Mt19937Random rng(2026);
        g.rng = &rng;
        g.hooks = &silent_hooks();
        g.play.machine_setting = 0;
        int free_games = 0;
        const int games = 20000;
        for (int i = 0; i < games; ++i) {
            free_games += g.play.chance_time;
            if (!g.play.chance_time) g.play.bet = 1;
            g.play.credit = 0;
            play_game_unframed(g, 0);
            ASSERT_GE(g.play.chance_rest, 0);
            ASSERT_LE(g.play.chance_rest, MAX_CHANCE_GAMES);
        }
        EXPECT_LT(free_games, games / 2);
    }
}

// Every state real play leaves between games, in every setting and at every bet,
// is already in range: a real save loads and saves back unchanged.
TEST(PlayRanges, RealPlayIsLeftAsItIs) {
    for (int setting : {0, 3, 6}) {
        Game g;
        kit::Mt19937Random rng(77 + setting);
        g.rng = &rng;
        g.hooks = &silent_hooks();
        g.play.machine_setting = setting;
        g.lottery_number = 10000;
        g.bgm_level = MUSIC_NONE, g.bgm_loaded_level = -1;
        for (int i = 0; i < 100000; ++i) {
            if (!g.play.chance_time) g.play.bet = 1 + i / 1000 % 9;
            play_game_unframed(g, !g.play.chance_time && i % 1000 == 0 ? 1 : 0);
            PlayState kept = g.play;
            Game copy = g;
            keep_play_in_reach(copy);
            ASSERT_EQ(0, std::memcmp(&kept, &copy.play, sizeof kept)) << "setting " << setting << " game " << i;
        }
    }
}

// A file cut inside game_speed loads the two bytes it has: it is not the fastest
// speed, and the message says which field was cut.
TEST(PlayRanges, AFileCutInsideAFieldSaysSo) {
    TempDir dir;
    const std::string path = dir.file("KORVANE_SCORE.dat");
    std::vector<uint8_t> bytes = save_with({}).bytes;
    bytes.resize(230);
    write_bytes(path, bytes);
    Game g;
    testing::internal::CaptureStderr();
    read_save(g, path.c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g.play.game_speed, 1);
    EXPECT_THAT(said, HasSubstr("is short (230 bytes): the fields from game_speed (only 2 of its 4 bytes) on"));
    EXPECT_THAT(said, Not(HasSubstr("fastest")));
    EXPECT_THAT(said, HasSubstr("the sound is muted"));
}

}  // namespace
