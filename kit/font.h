// Fonts: FreeType faces created by face, size, thickness and type, and text drawn
// into the back buffer like the pictures (kit/font/). Text is UTF-8. Every build
// finds the same face file (IPAGothic: fontconfig on Linux, a file beside the
// program on Windows and in the page), so widths and pixels are the same on all.
#pragma once

#include <string_view>

#include "kit/draw.h"

namespace kit {

enum FontType { FONT_PLAIN = 0, FONT_ANTIALIAS_EDGE = 3 };

// face: a fontconfig name ("MSゴシック" falls back to a Japanese gothic face).
// type -1 means the default, plain. -1 on failure.
int create_font(const char* face, int size, int thickness, int type);
// Width in pixels of text in that font; 0 for a bad handle.
int string_width(std::string_view text, int font);
// Draws text with its top-left at (x, y); the edge colour applies to edged fonts.
void draw_string(int x, int y, std::string_view text, Colour c, int font, Colour edge = 0);
void delete_font(int font);
void release_all_fonts();
// Where the font files come from, for a message when none is found.
const char* font_files_from();

}  // namespace kit
