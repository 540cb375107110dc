// The 34 titles: catalogue, awards and the checks that earn them.
#pragma once

#include "rules/game.h"

namespace korvane {

struct TitleText {
    const char* name;       // UTF-8
    const char* condition;
    const char* comment;
};

extern const int titles_per_page[TITLE_PAGES];
// [page][slot]; page 3 slot 6 is empty (null texts).
extern const TitleText title_catalogue[TITLE_PAGES][TITLE_SLOTS];

void award_title(Game& g, int page, int slot);
void check_game_titles(Game& g);
void check_round_titles(Game& g);

}  // namespace korvane
