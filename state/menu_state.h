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

// The window animation asked for.
enum MenuAnim : int32_t { MENU_STILL = 0, MENU_OPENING = 1, MENU_CLOSING = 2 };

// Where the window stands: moving as menu_anim asks, standing open, or just closed
// (the change waiting in menu_pending goes ahead). Keys count only while it stands.
enum MenuWindow : int32_t { WINDOW_MOVING = 0, WINDOW_OPEN = 1, WINDOW_CLOSED = 2 };

// What waits for the window to close.
enum MenuPending : int32_t { PENDING_NONE = 0, PENDING_PAGE = 1, PENDING_LEAVE = 2 };

struct MenuState {
    int32_t menu_page = MENU_MAIN;  // MenuPage
    int32_t main_cursor = 0;
    int32_t menu_cursor = 0;
    int32_t menu_page_index = 0;
    int32_t menu_anim = MENU_STILL;  // MenuAnim
    int32_t menu_window = WINDOW_MOVING;  // MenuWindow
    int32_t menu_frames = 0;  // frames the window has moved, or stood open
    int32_t menu_pending = PENDING_NONE;  // MenuPending
    int32_t menu_target_page = MENU_MAIN;  // MenuPage
    int32_t menu_index_step = 0;
    int32_t menu_height = 0;
    int32_t menu_height_speed = 0;
};

}  // namespace korvane
