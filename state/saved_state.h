// What the save file holds, in the records the file is made of.
#pragma once

#include <cstdint>

namespace korvane {

// auto_play: stored as a plain int in the file.
enum AutoPlay : int32_t { AUTO_PLAY_OFF = 0, AUTO_PLAY_ON = 1 };

// game_speed: how long the reels spin before the stops are ordered.
enum GameSpeed : int32_t { SPEED_FAST = 0, SPEED_MIDDLE = 1, SPEED_SLOW = 2 };

// bgm_level: the chance-time music's level (more games left, a livelier track and
// lamp cycle), or none outside chance time.
enum MusicLevel : int32_t { MUSIC_NONE = -1, MUSIC_LEVEL_LOW = 0, MUSIC_LEVEL_MID = 1, MUSIC_LEVEL_HIGH = 2 };

struct StatsBlock {
    int32_t plays = 0;
    int32_t coins_in = 0;
    int32_t coins_out = 0;
    int32_t max_combo = 0;
    int32_t max_chance_rest = 0;
    int32_t max_chance_combo = 0;
    int32_t max_chance_games = 0;
};
static_assert(sizeof(StatsBlock) == 28, "save file layout");

// 22 fields in save-file order.
struct PlayState {
    int32_t credit = 0;
    int32_t bet = 0;
    int32_t machine_setting = 0;
    int32_t chance_time = 0;
    int32_t outcome = 0;
    int32_t wild_flag = 0;
    int32_t reserved[5] = {0, 0, 0, 0, 0};
    int32_t win = 0;
    int32_t pay_rest = 0;
    int32_t chance_rest = 0;
    int32_t chance_games = 0;
    int32_t game_speed = SPEED_FAST;  // GameSpeed
    int32_t auto_play = AUTO_PLAY_OFF;  // AutoPlay
    int32_t auto_bet = 0;
    int32_t combo = 0;
    int32_t chance_won = 0;
    int32_t cherry_streak = 0;
    int32_t loss_streak = 0;
};
static_assert(sizeof(PlayState) == 88, "save file layout");

constexpr int TITLE_PAGES = 5;
constexpr int TITLE_SLOTS = 7;
constexpr int TITLE_COUNT = TITLE_PAGES * TITLE_SLOTS;  // 35 flags, 34 titles

struct SavedState {
    StatsBlock stats_total;
    StatsBlock stats_since_start;  // never saved
    int32_t title_flags[TITLE_COUNT] = {};
    PlayState play;
    int32_t bgm_level = MUSIC_LEVEL_LOW;  // MusicLevel
    int32_t se_volume = 0;
    int32_t bgm_volume = 0;
    int32_t lottery_number = 0;
    int32_t screenshot_count = 0;
};

}  // namespace korvane
