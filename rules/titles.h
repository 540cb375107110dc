// The 34 titles: catalogue, awards and the checks that earn them.
#pragma once

#include "state/game.h"

namespace korvane {

struct TitleText {
    const char* name;  // UTF-8
    const char* condition;
    const char* comment;
};

using TitleCatalogue = TitleText[TITLE_PAGES][TITLE_SLOTS];

extern const int titles_per_page[TITLE_PAGES];
// [page][slot]; page 3 slot 6 is empty (null texts). The machine's own Japanese
// texts, and the English ones beside them.
extern const TitleCatalogue title_catalogue;
extern const TitleCatalogue title_catalogue_en;

// The catalogue, and the words the notice puts before the name, in a language;
// an unknown language gets the Japanese ones.
const TitleCatalogue& titles_in(int32_t language);
const char* title_notice_prefix(int32_t language);

void award_title(Game& g, int page, int slot);
void check_game_titles(Game& g);
void check_round_titles(Game& g);

}  // namespace korvane
