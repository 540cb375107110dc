// Every fixed text of the menu pages, one table per language. The drawing code
// picks the table of the game's language and never spells a text itself.
#pragma once

#include <cstdint>

namespace korvane {

struct MenuTexts {
    const char* main_entries[6];
    const char* stat_headers[2];  // all-time, since start-up
    const char* stat_labels[9];
    const char* volume_lines[2];  // printf formats of the sound-effect and music rows
    const char* game_speed;
    const char* slow;  // beside the speed boxes, left and right
    const char* fast;
    const char* back;
    const char* setting_question[2];
    const char* yes;
    const char* no;
    const char* setting_done;
    const char* auto_bet_question[2];
    const char* auto_started[3];
    const char* auto_running[3];
};

// The table of a language; an unknown language gets the Japanese one.
const MenuTexts& menu_texts(int32_t language);

}  // namespace korvane
