// The game screen's own words that differ by language: the key table that F1
// shows, its hint, and the banner's prompt after a restart in chance time.
#pragma once

#include <cstdint>

namespace korvane {

struct HelpTexts {
    const char* heading;
    const char* rows[15][2];  // a key, what it does
    const char* closing;      // how the table goes away
    const char* hint;         // "F1: keys", shown before the first bet
};

// The table of a language; an unknown language gets the Japanese one.
const HelpTexts& help_texts(int32_t language);

// The banner's prompt to start the next chance-time game after a restart. The
// Japanese screen keeps the machine's own words, whose LIGHT means the right
// arrow key; English says RIGHT.
const char* restart_prompt(int32_t language);

}  // namespace korvane
