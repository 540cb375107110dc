// Inside the kit: a font's face and its rendered glyphs.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kit::render {

struct Glyph {
    int w = 0, h = 0, left = 0, top = 0, advance = 0;
    std::vector<uint8_t> cover;  // w x h coverage 0..255
    std::vector<uint8_t> edge;   // (w + 2) x (h + 2), one pixel up and left of cover
};

struct Font {
    void* face = nullptr;  // FT_Face
    int size = 16, thickness = 6, ascent = 13;
    bool antialias = false, edge = false;
    std::unordered_map<char32_t, Glyph> glyphs;
    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();
    const Glyph& glyph(char32_t cp);
};

void make_edge(Glyph& g);
Font* find_font(int handle);

// Next code point of UTF-8 text; malformed bytes give U+FFFD one byte at a time.
char32_t next_code_point(std::string_view text, size_t& i);

}  // namespace kit::render

namespace kit::render {
// Draws text like draw_string without recording the call.
void draw_text(int x, int y, std::string_view text, uint32_t colour, int font, uint32_t edge);
}  // namespace kit::render
