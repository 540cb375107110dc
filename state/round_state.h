// The round: its phase, the banner it asks for, the reels and the title notice.
#pragma once

#include <cstdint>

namespace korvane {

// Outcome of the lottery.
enum Outcome : int32_t {
    TOP_LINE = 0,
    WILD_WILD_WILD,
    BLACK_SEVEN,
    SEVEN,
    ANY_SEVEN,
    BAR_C,
    BAR_B,
    BAR_A,
    ANY_BAR,
    CHERRY,
    CHERRY_CHANCE,
    CHANCE,
    LOSS,
};

// What a strip cell shows (symbol::BAR_A and the outcome BAR_A are different things).
namespace symbol {
enum Symbol : int32_t {
    BLANK = 0,
    BAR_A,
    BAR_B,
    BAR_C,
    SEVEN,
    BLACK_SEVEN,
    WHITE_WILD,
    BLACK_WILD,
    CHERRY,
    CHANCE,
};
}

enum RoundPhase : int32_t {
    PHASE_BET = 0,
    PHASE_SPIN,
    PHASE_PAY,
    PHASE_RESET,
    PHASE_CHANCE_IN,
    PHASE_CHANCE_OUT,
    PHASE_NEXT,
};

// What the banner under the reels shows.
enum BannerMode : int32_t {
    BANNER_PLEASE_BET = 0,
    BANNER_GOOD_LUCK = 1,
    BANNER_WIN = 2,              // the win, paid coins and combo
    BANNER_HIT_CHANCE = 3,       // "HIT CHANCE TIME!!"
    BANNER_CHANCE_FINISHED = 4,  // "CHANCE TIME FINISHED..."
    BANNER_CHANCE_TIME = 5,      // "CHANCE TIME" and the games left
    BANNER_PRESS_LIGHT_KEY = 6,  // after a restart in chance time
};

enum SpinState : int32_t { REEL_STOPPED = 0, REEL_SPINNING = 1, REEL_STOPPING = 2 };

// notice_state: idle, an earned title waiting for its announcement, or the frames
// the notice has been on screen from NOTICE_SHOWN on.
enum NoticeState : int32_t { NOTICE_PENDING = -1, NOTICE_IDLE = 0, NOTICE_SHOWN = 1 };

// Effect slots: the index into se_handles and se_request.
enum SeSlot : int32_t {
    SE_BET = 0,
    SE_STOP,
    SE_WIN0,
    SE_WIN1,
    SE_WIN2,
    SE_WIN3,
    SE_WIN4,
    SE_PAY,
    SE_BONUS,
};

struct Reel {
    int32_t position = 0;  // strip offset in pixels, 0..2661
    SpinState spin_state = REEL_STOPPED;
    int32_t stop_index = 0;  // target cell 0..21
};

struct RoundState {
    RoundPhase round_phase = PHASE_BET;
    BannerMode banner_mode = BANNER_PLEASE_BET;
    int32_t banner_timer = 0;
    int32_t pay_step = 0;
    int32_t pay_wait = 0;
    int32_t fanfare_slot = 0;
    int32_t bet_changed = 0;
    int32_t last_bet = 0;

    // Lottery and titles.
    int32_t title_prev_outcome = LOSS;
    int32_t lottery_held = 0;            // 1 when this game's lottery repeated the stored number
    int32_t notice_state = NOTICE_IDLE;  // NoticeState, or a count of frames on screen
    int32_t notice_page = 0;
    int32_t notice_slot = 0;

    // Reels.
    Reel reels[3];
    int32_t spin_frames = 0;
    int32_t next_reel = 0;
    int32_t settle_frames = 0;
    int32_t prev_left_stop = 0;
    int32_t prev_mid_stop = 0;
};

}  // namespace korvane
