// The whole game state: plain records with the field names the rest of the code
// uses, gathered in one object that a test can build fresh.
#pragma once

#include <cstdint>

#include "rules/language.h"

namespace kit { class RandomSource; }

namespace korvane {

struct PresentHooks;
class BlockMt19937;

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
    int32_t game_speed = 0;
    int32_t auto_play = 0;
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
constexpr int LAMP_COUNT = 49;
constexpr int SE_SLOTS = 9;
constexpr int BGM_LEVELS = 3;

// Outcome of the lottery.
enum Outcome : int32_t {
    TOP_LINE = 0, WILD_WILD_WILD, BLACK_SEVEN, SEVEN, ANY_SEVEN, BAR_C, BAR_B, BAR_A,
    ANY_BAR, CHERRY, CHERRY_CHANCE, CHANCE, LOSS,
};

// What a strip cell shows (symbol::BAR_A and the outcome BAR_A are different things).
namespace symbol {
enum Symbol : int32_t {
    BLANK = 0, BAR_A, BAR_B, BAR_C, SEVEN, BLACK_SEVEN, WHITE_WILD, BLACK_WILD, CHERRY, CHANCE,
};
}

enum RoundPhase : int32_t {
    PHASE_BET = 0, PHASE_SPIN, PHASE_PAY, PHASE_RESET, PHASE_CHANCE_IN, PHASE_CHANCE_OUT, PHASE_NEXT,
};

// Effect slots: the index into se_handles and se_request.
enum SeSlot : int32_t {
    SE_BET = 0, SE_STOP, SE_WIN0, SE_WIN1, SE_WIN2, SE_WIN3, SE_WIN4, SE_PAY, SE_BONUS,
};

struct Reel {
    int32_t position = 0;    // strip offset in pixels, 0..2661
    int32_t spin_state = 0;  // 0 stopped, 1 spinning, 2 stopping
    int32_t stop_index = 0;  // target cell 0..21
};

struct Lamp {
    int32_t x = 0, y = 0, on = 0, red = 0, green = 0, blue = 0;
};

struct Game {
    Game();

    // Where the rules' random numbers come from; the kit's generator unless a test
    // or the simulator puts its own here.
    kit::RandomSource* rng = nullptr;
    // The same generator when it is the simulator's BlockMt19937: R then skips the
    // virtual call. Never set without rng pointing to it too.
    BlockMt19937* block_rng = nullptr;
    // Where the rules' requests to presentation go; does nothing unless the shell
    // installs the real one.
    PresentHooks* hooks = nullptr;

    // Shell: keyboard, scene, quit request, screenshots.
    int32_t key_hold[256] = {};
    int32_t scene = 0;  // 0 loading, 1 slot game, 2 menu
    bool exit_request = false;
    int32_t screenshot_count = 0;
    uint32_t frame_start = 0;
    bool loaded = false;  // the loading scene has run, so there is something to save
    int32_t save_blocked = 0;  // the save file was read-only or unreadable at start: never replace it
    int32_t language = LANGUAGE_JA;  // of the menu and the titles; chosen at start, never saved
    bool help_shown = false;         // the key table (F1) stands over the game; never saved

    // Saved state.
    StatsBlock stats_total;
    StatsBlock stats_since_start;  // never saved
    int32_t title_flags[TITLE_COUNT] = {};
    PlayState play;
    int32_t bgm_level = 0;
    int32_t se_volume = 0;
    int32_t bgm_volume = 0;
    int32_t lottery_number = 0;

    // Round flow and bet.
    int32_t round_phase = PHASE_BET;
    int32_t banner_mode = 0;
    int32_t banner_timer = 0;
    int32_t pay_step = 0;
    int32_t pay_wait = 0;
    int32_t fanfare_slot = 0;
    int32_t bet_changed = 0;
    int32_t last_bet = 0;

    // Lottery and titles.
    int32_t title_prev_outcome = LOSS;
    int32_t lottery_held = 0;  // 1 when this game's lottery repeated the stored number
    int32_t notice_state = 0;  // 0 idle, -1 pending, 1..629 on screen
    int32_t notice_page = 0;
    int32_t notice_slot = 0;

    // Reels.
    Reel reels[3];
    int32_t spin_frames = 0;
    int32_t next_reel = 0;
    int32_t settle_frames = 0;
    int32_t prev_left_stop = 0;
    int32_t prev_mid_stop = 0;

    // Lamps.
    Lamp lamps[LAMP_COUNT];
    int32_t lamp_pattern = 0;
    int32_t lamp_timer = 0;

    // Sound and music.
    int32_t se_request[SE_SLOTS] = {};
    int32_t bgm_loaded_level = 0;
    int32_t bgm_switch = 0;
    int32_t bgm_last_level = -1;  // none before the first sound update
    int32_t bgm_fade = 100;
    int32_t bgm_fade_mode = 0;

    // Resource handles: -1 until loaded.
    int32_t se_handles[SE_SLOTS];
    int32_t bgm_handles[BGM_LEVELS];
    int32_t symbol_images[9];
    int32_t digit_images[10];
    int32_t title_back_images[5];
    int32_t line_images[2];
    int32_t back_image = -1, frame_image = -1, divvy_frame_image = -1, divvy_frame_any_image = -1;
    int32_t title_image = -1, wild_w_image = -1, sidelamp_image = -1, lamp_image = -1;
    int32_t light_image = -1, menu_frame_image = -1, real_blind_image = -1, gauge_image = -1;
    int32_t allow_image = -1, menu_strip_image = -1;
    int32_t font_20 = -1, font_20_edge = -1, font_30_edge = -1, font_40_edge = -1;

    // The payout table's cell origin, worked out on first use.
    bool payout_origin_set = false;
    int32_t payout_bx = 0, payout_by = 0;

    // Menu navigation and window.
    int32_t menu_page = 0;
    int32_t main_cursor = 0;
    int32_t menu_cursor = 0;
    int32_t menu_page_index = 0;
    int32_t menu_anim = 0;
    int32_t menu_timer = 0;
    int32_t menu_pending = 0;
    int32_t menu_target_page = 0;
    int32_t menu_index_step = 0;
    int32_t menu_height = 0;
    int32_t menu_height_speed = 0;
};

// Counters that a damaged save file can start near the int limit stop at it
// instead of wrapping round to a negative number.
inline int32_t saturating_add(int32_t a, int32_t b) {
    int32_t sum;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT32_MAX : INT32_MIN;
    return sum;
}

// R(n): uniform 0..n from the game's random source.
int R(Game& g, int n);

// Key tests on key_hold.
inline bool pressed(const Game& g, int key) { return g.key_hold[key] == 1; }
inline bool held(const Game& g, int key) { return g.key_hold[key] >= 1; }
inline bool repeating(const Game& g, int key) {
    int n = g.key_hold[key];
    return n == 1 || (n >= 30 && n % 5 == 0);
}

}  // namespace korvane
