// What the rules hand to presentation and presentation keeps: lamps, sounds and
// music, the loaded pictures and fonts.
#pragma once

#include <cstdint>

namespace korvane {

constexpr int LAMP_COUNT = 49;
constexpr int SE_SLOTS = 9;
constexpr int BGM_LEVELS = 3;

struct Lamp {
    int32_t x = 0, y = 0, on = 0, red = 0, green = 0, blue = 0;
};

// update_lamps' request: a show to start, a step of the running one, or the end of
// the show.
enum LampShow : int32_t {
    LAMPS_END_SHOW = -1,
    LAMPS_STEP = 0,         // no new show: the running one (or chance time's cycle) steps on
    SHOW_ODD_RING = 1,      // a win of 50 or more
    SHOW_WAVE = 2,          // 201 or more
    SHOW_FIVE_COLOURS = 3,  // 500 or more
    SHOW_RAINBOW = 4,       // 1500 or more
    SHOW_CHANCE_HIT = 5,    // the ring blinks for a chance hit
};

// bgm_fade_mode: the music at full volume, or fading out at the end of chance time.
enum MusicFade : int32_t { MUSIC_FULL = 0, MUSIC_FADING = 2 };

struct Presentation {
    Presentation();

    // Lamps.
    Lamp lamps[LAMP_COUNT];
    LampShow lamp_pattern = LAMPS_STEP;  // the show running
    int32_t lamp_timer = 0;

    // Sound and music.
    int32_t se_request[SE_SLOTS] = {};
    int32_t bgm_loaded_level = 0;
    int32_t bgm_switch = 0;
    int32_t bgm_last_level = -1;  // none before the first sound update
    int32_t bgm_fade = 100;
    MusicFade bgm_fade_mode = MUSIC_FULL;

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
};

}  // namespace korvane
