// Measuring and drawing UTF-8 text with a font's cached glyphs. Edged fonts draw
// every glyph's edge first and the glyphs over them, so an edge never covers a
// neighbouring letter.
#include <algorithm>
#include <utility>

#include "kit/draw_queue.h"
#include "kit/font.h"
#include "kit/render.h"
#include "kit/render_font.h"

namespace kit {

namespace render {

char32_t next_code_point(std::string_view t, size_t& i) {
    auto byte = [&](size_t k) { return uint8_t(t[k]); };
    uint8_t b = byte(i);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > t.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        uint8_t c = byte(i + k);
        if ((c >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += len;
    return cp;
}

namespace {

void blit_cover(int x, int y, int w, int h, const uint8_t* cover, Colour c, int strength, const Rect& clip) {
    int x1 = std::max(x, clip.x1), x2 = std::min(x + w, clip.x2);
    int y1 = std::max(y, clip.y1), y2 = std::min(y + h, clip.y2);
    if (x1 >= x2 || y1 >= y2) return;
    coverage_rect(back_buffer() + y1 * SCREEN_W + x1, cover + (y1 - y) * w + (x1 - x), w, x2 - x1, y2 - y1, c, strength);
}

// One pass over the text: the glyph bodies, or their edges.
void draw_pass(Font& f, int x, int y, std::string_view text, Colour c, int strength, bool edges) {
    Rect clip = clip_rect();
    int pen = x, base = y + f.ascent;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = next_code_point(text, i);
        if (cp == U'\n') {
            pen = x, base += f.size;
            continue;
        }
        const Glyph& g = f.glyph(cp);
        if (edges && !g.edge.empty())
            blit_cover(pen + g.left - 1, base - g.top - 1, g.w + 2, g.h + 2, g.edge.data(), c, strength, clip);
        else if (!edges && !g.cover.empty())
            blit_cover(pen + g.left, base - g.top, g.w, g.h, g.cover.data(), c, strength, clip);
        pen += g.advance;
    }
}

}  // namespace

// Draws text without recording it (the debug overlay).
void draw_text(int x, int y, std::string_view text, Colour c, int font, Colour edge) {
    Font* f = find_font(font);
    int strength = blend_strength();
    // Text starting that far off the screen never reaches it (and its pen cannot overflow).
    const int far = 1 << 29;
    if (!f || strength == 0 || x < -far || x > far || y < -far || y > far) return;
    if (f->edge) draw_pass(*f, x, y, text, edge & 0x00FFFFFFu, strength, true);
    draw_pass(*f, x, y, text, c & 0x00FFFFFFu, strength, false);
}

}  // namespace render

int string_width(std::string_view text, int font) {
    render::Font* f = render::find_font(font);
    if (!f) return 0;
    int width = 0, line = 0;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = render::next_code_point(text, i);
        if (cp == U'\n') {
            line = 0;
            continue;
        }
        line += f->glyph(cp).advance;
        width = std::max(width, line);
    }
    return width;
}

void draw_string(int x, int y, std::string_view text, Colour c, int font, Colour edge) {
    if (render::draw_log_on()) {
        DrawOp op = render::draw_op("string", font, x, y, 0, 0);
        op.text = std::string(text);
        op.colour = c, op.edge = edge;
        render::draw_log_add(std::move(op));
    }
    if (!render::pixels()) return;
    if (!render::deferring()) return render::draw_text(x, y, text, c, font, edge);
    render::Call k;
    k.kind = render::Call::STRING;
    k.handle = font, k.x1 = x, k.y1 = y, k.colour = c, k.edge = edge;
    k.text = std::string(text);
    k.state = render::state();
    render::submit(std::move(k));
}

}  // namespace kit
