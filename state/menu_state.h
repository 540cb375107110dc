// The menu's navigation and its window.
#pragma once

#include <cstdint>

namespace korvane {

enum MenuPage : int32_t {
    MENU_NO_PAGE = -1,  // as menu_target_page: the page stays
    MENU_MAIN = 0,
    MENU_STATISTICS = 1,
    MENU_TITLES = 2,
    MENU_OPTIONS = 3,
    MENU_MACHINE_SETTING = 4,
    MENU_AUTO_PLAY = 5,
};

// menu_page_index on the pages of two screens: the statistics' totals and this
// start's, and the machine setting's and auto play's question before its notice.
enum MenuScreen : int32_t {
    SCREEN_STATS_TOTAL = 0,
    SCREEN_STATS_SINCE_START = 1,
    SCREEN_QUESTION = 0,
    SCREEN_NOTICE = 1,
};

// menu_cursor on the options page; the blank row is skipped.
enum OptionsRow : int32_t {
    OPTION_SE_VOLUME = 0,
    OPTION_BGM_VOLUME = 1,
    OPTION_GAME_SPEED = 2,
    OPTION_BLANK = 3,
    OPTION_BACK = 4,
    OPTION_ROWS = 5,
};

// menu_cursor on the machine setting's question.
enum ChoiceRow : int32_t { CHOICE_YES = 0, CHOICE_NO = 1, CHOICE_ROWS = 2 };

// The window animation asked for.
enum MenuAnim : int32_t { MENU_STILL = 0, MENU_OPENING = 1, MENU_CLOSING = 2 };

// Where the window stands: moving as menu_anim asks, standing open, or just closed
// (the change waiting in menu_pending goes ahead). Keys count only while it stands.
enum MenuWindow : int32_t { WINDOW_MOVING = 0, WINDOW_OPEN = 1, WINDOW_CLOSED = 2 };

// What waits for the window to close.
enum MenuPending : int32_t { PENDING_NONE = 0, PENDING_PAGE = 1, PENDING_LEAVE = 2 };

struct MenuState {
    MenuPage menu_page = MENU_MAIN;
    int32_t main_cursor = 0;
    int32_t menu_cursor = 0;
    int32_t menu_page_index = 0;
    MenuAnim menu_anim = MENU_STILL;
    MenuWindow menu_window = WINDOW_MOVING;
    int32_t menu_frames = 0;  // frames the window has moved, or stood open
    MenuPending menu_pending = PENDING_NONE;
    MenuPage menu_target_page = MENU_MAIN;
    int32_t menu_index_step = 0;
    int32_t menu_height = 0;
    int32_t menu_height_speed = 0;
};

}  // namespace korvane
