// Menu input: one key per frame, taken only while the window stands open. Every page
// change closes the window first; the change itself waits in menu_pending until the
// window reports the closing done.
#include "kit/keys.h"
#include "menu/menu.h"
#include "rules/bet.h"
#include "rules/lottery.h"
#include "rules/titles.h"

namespace korvane {

namespace {

// Turns a key press into a cursor move, a changed value or a request to close the window.
// start_transition stores the request in menu_pending and marks the window as moving, which makes
// menu_update skip its work until menu_window says otherwise. apply_pending then either asks for
// the slot game scene or switches page and starts the opening. The target page and the index step
// must be in place by then, so the callers set them along with the transition.
constexpr int MAIN_ENTRIES = 6;

// The count is used as a modulus in move_cursor, so pages without a list give 1, which holds the
// cursor at 0.
int page_rows(const Game& g) {
    switch (g.menu_page) {
    case MENU_TITLES:
        // Keeps an index outside the title screens from reading past the table.
        if (g.menu_page_index < 0 || g.menu_page_index >= TITLE_PAGES) return 1;
        return titles_per_page[g.menu_page_index];
    case MENU_OPTIONS: return OPTION_ROWS;
    case MENU_MACHINE_SETTING: return CHOICE_ROWS;
    default: return 1;
    }
}

void start_transition(Game& g, MenuPending pending) {
    g.menu_anim = MENU_CLOSING;
    g.menu_window = WINDOW_MOVING;
    g.menu_frames = 0;
    g.menu_pending = pending;
}

// Back to the main page; main_cursor still names the entry that opened this page.
void back(Game& g) {
    g.menu_cursor = 0;
    g.menu_target_page = MENU_MAIN;
    g.menu_page_index = 0;
    start_transition(g, PENDING_PAGE);
}

void move_cursor(Game& g, int step) {
    if (g.menu_page == MENU_MAIN) {
        // Adding MAIN_ENTRIES keeps the left side of % from going negative: up from 0 gives (0 - 1
        // + 6) % 6 = 5.
        g.main_cursor = (g.main_cursor + step + MAIN_ENTRIES) % MAIN_ENTRIES;
        return;
    }
    int rows = page_rows(g);
    g.menu_cursor = (g.menu_cursor + step + rows) % rows;
    // The blank row is passed by one more step the same way. That step does not wrap, so the blank
    // row needs a row on either side of it.
    if (g.menu_page == MENU_OPTIONS && g.menu_cursor == OPTION_BLANK) g.menu_cursor += step;
}

void page_screens(Game& g, int step) {
    // Zero marks a page without side-by-side screens; there Left and Right can only change the
    // auto-play bet.
    int screens = g.menu_page == MENU_STATISTICS ? 2 : g.menu_page == MENU_TITLES ? TITLE_PAGES : 0;
    if (screens > 0) {
        g.menu_page_index = (g.menu_page_index + screens + step) % screens;
        // The new screen may have fewer rows than the old cursor position.
        g.menu_cursor = 0;
    } else if (g.menu_page == MENU_AUTO_PLAY) {
        // The bet stops at 1 and at MAX_BET instead of wrapping round.
        if (step < 0 && g.play.auto_bet > 1) g.play.auto_bet -= 1;
        if (step > 0 && g.play.auto_bet < MAX_BET) g.play.auto_bet += 1;
    }
}

void press_z(Game& g) {
    switch (g.menu_page) {
    case MENU_MAIN: start_transition(g, PENDING_LEAVE); break;
    case MENU_MACHINE_SETTING:
        // Leaving the notice by Z carries the change out, as Space does.
        if (g.menu_page_index == SCREEN_NOTICE) g.play.machine_setting = pick_machine_setting(g);
        back(g);
        break;
    case MENU_AUTO_PLAY:
        if (g.menu_page_index == SCREEN_NOTICE) g.play.auto_play = AUTO_PLAY_ON;
        back(g);
        break;
    default: back(g); break;
    }
}

void press_space_main(Game& g) {
    if (g.main_cursor < MAIN_ENTRIES - 1) {
        // Entry 0 opens page value 1 and entry 4 page value 5, so reordering the entries or the
        // enum breaks the match.
        g.menu_target_page = static_cast<MenuPage>(g.main_cursor + 1);  // the entries in page order
        start_transition(g, PENDING_PAGE);
    } else {
        g.main_cursor = 0;
        g.menu_target_page = MENU_NO_PAGE;
        start_transition(g, PENDING_LEAVE);
    }
}

// Returns to the main page from a notice; menu_cursor is left as it is.
void leave_notice(Game& g) {
    g.menu_target_page = MENU_MAIN;
    g.menu_page_index = 0;
    start_transition(g, PENDING_PAGE);
}

// The question's "はい" and the bet choice go on to the same page's notice screen.
void next_screen(Game& g) {
    // menu_target_page still names this page from when it was opened, so only the screen index
    // moves on.
    g.menu_index_step = 1;
    start_transition(g, PENDING_PAGE);
}

void press_space(Game& g) {
    switch (g.menu_page) {
    case MENU_MAIN: press_space_main(g); break;
    case MENU_OPTIONS:
        if (g.menu_cursor == OPTION_BACK) {
            g.menu_cursor = 0;
            g.menu_target_page = MENU_MAIN;
            start_transition(g, PENDING_PAGE);
        }
        break;
    case MENU_MACHINE_SETTING:
        // The new setting is picked when the notice is left, not when the question is answered.
        if (g.menu_page_index == SCREEN_NOTICE) {
            g.play.machine_setting = pick_machine_setting(g);
            leave_notice(g);
        } else if (g.menu_page_index == SCREEN_QUESTION && g.menu_cursor == CHOICE_YES) {
            g.menu_cursor = 0;
            next_screen(g);
        } else if (g.menu_page_index == SCREEN_QUESTION && g.menu_cursor == CHOICE_NO) {
            back(g);
        }
        break;
    case MENU_AUTO_PLAY:
        // Tested before the screen index, in the same order as draw_auto_play_page, so Space acts
        // on the text that is shown.
        if (g.play.auto_play == AUTO_PLAY_ON) {
            back(g);
        } else if (g.menu_page_index == SCREEN_QUESTION) {
            next_screen(g);
        } else if (g.menu_page_index == SCREEN_NOTICE) {
            g.play.auto_play = AUTO_PLAY_ON;
            leave_notice(g);
        }
        break;
    default: break;
    }
}

void handle_keys(Game& g) {
    if (pressed(g, kit::KEY_UP))
        move_cursor(g, -1);
    else if (pressed(g, kit::KEY_DOWN))
        move_cursor(g, 1);
    else if (pressed(g, kit::KEY_LEFT))
        page_screens(g, -1);
    else if (pressed(g, kit::KEY_RIGHT))
        page_screens(g, 1);
    else if (pressed(g, kit::KEY_Z))
        press_z(g);
    else if (pressed(g, kit::KEY_SPACE))
        press_space(g);
}

void apply_pending(Game& g) {
    if (g.menu_pending == PENDING_LEAVE) {
        g.menu_anim = MENU_STILL;
        g.main_cursor = 0;
        g.scene_request = SCENE_SLOT_GAME;
    } else {
        // The step is added once and then cleared, or the next page change would advance a screen
        // too. After back() both are 0, so the main page gets index 0.
        g.menu_page_index += g.menu_index_step;
        g.menu_index_step = 0;
        if (g.menu_target_page != MENU_NO_PAGE) g.menu_page = g.menu_target_page;
        g.menu_anim = MENU_OPENING;
    }
    g.menu_pending = PENDING_NONE;
    g.menu_window = WINDOW_MOVING;
    g.menu_frames = 0;
}

bool window_stands(const Game& g) { return g.menu_window != WINDOW_MOVING; }

}  // namespace

void menu_enter(Game& g) {
    g.menu_page = MENU_MAIN;
    g.menu_anim = MENU_OPENING;
    g.menu_window = WINDOW_MOVING;
    g.menu_frames = 0;
}

void menu_update(Game& g) {
    if (!window_stands(g)) return;  // keys are not kept for later
    handle_keys(g);
    // Skipped once a key has started a page change, so that the same frame does not also alter a
    // setting.
    if (g.menu_page == MENU_OPTIONS && g.menu_pending == PENDING_NONE) settings_adjust(g);
    // The window is tested again because handle_keys may just have set it moving; the change then
    // waits for a later frame.
    if (window_stands(g) && g.menu_pending != PENDING_NONE) apply_pending(g);
}

}  // namespace korvane
