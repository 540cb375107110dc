// Small drawing helpers shared by the menu's pages.
#pragma once

#include <string_view>

#include "kit/draw.h"
#include "kit/font.h"

namespace korvane::menu_text {

inline kit::Colour white() { return kit::colour(255, 255, 255); }
inline kit::Colour grey_edge() { return kit::colour(100, 100, 100); }
inline kit::Colour red() { return kit::colour(255, 0, 0); }

// White text with the grey edge, the menu's usual look.
inline void plain(int x, int y, std::string_view s, int font) { kit::draw_string(x, y, s, white(), font, grey_edge()); }

// Centred on the screen's middle column; the half width rounds down.
inline int centred_x(std::string_view s, int font) { return 400 - kit::string_width(s, font) / 2; }

inline void centred(int y, std::string_view s, int font) { plain(centred_x(s, font), y, s, font); }

inline void cursor_box(int x1, int y1, int x2, int y2) { kit::draw_box(x1, y1, x2, y2, red(), false); }

}  // namespace korvane::menu_text
