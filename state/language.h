// The language of the menu, the title list and the title notices.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvane {

// Japanese is the machine's own language; English is offered beside it.
enum Language : int32_t { LANGUAGE_JA = 0, LANGUAGE_EN = 1, LANGUAGE_COUNT = 2 };

// "ja" or "en", as the command line and the config file spell them; false for
// anything else, and then out is left alone.
inline bool language_from_name(std::string_view name, Language& out) {
    if (name == "ja")
        out = LANGUAGE_JA;
    else if (name == "en")
        out = LANGUAGE_EN;
    else
        return false;
    return true;
}

}  // namespace korvane
