// Measuring and drawing UTF-8 text with a font's cached glyphs. Edged fonts draw
// every glyph's edge first and the glyphs over them, so an edge never covers a
// neighbouring letter.
#include <algorithm>
#include <utility>

#include "kit/draw/draw_queue.h"
#include "kit/draw/render.h"
#include "kit/draw/render_font.h"
#include "kit/font.h"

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
    coverage_rect(back_buffer() + y1 * SCREEN_W + x1, cover + (y1 - y) * w + (x1 - x), w, x2 - x1, y2 - y1, c,
                  strength);
}

// Text starting that far off the screen never reaches it (and its pen cannot overflow).
bool near(int x, int y) {
    const int far = 1 << 29;
    return x >= -far && x <= far && y >= -far && y <= far;
}

// Calls put(glyph, x, y) with the top left of each glyph's coverage, as the pen moves.
template <class Put>
void each_glyph(Font& f, int x, int y, std::string_view text, const Put& put) {
    int pen = x, base = y + f.ascent;
    for (size_t i = 0; i < text.size();) {
        char32_t cp = next_code_point(text, i);
        if (cp == U'\n') {
            pen = x, base += f.size;
            continue;
        }
        const Glyph& g = f.glyph(cp);
        put(g, pen + g.left, base - g.top);
        pen += g.advance;
    }
}

// The glyph bodies, or their edges (one pixel wider all round).
void draw_pass(Font& f, int x, int y, std::string_view text, Colour c, int strength, bool edges, const Rect& clip) {
    each_glyph(f, x, y, text, [&](const Glyph& g, int gx, int gy) {
        if (edges && !g.edge.empty())
            blit_cover(gx - 1, gy - 1, g.w + 2, g.h + 2, g.edge.data(), c, strength, clip);
        else if (!edges && !g.cover.empty())
            blit_cover(gx, gy, g.w, g.h, g.cover.data(), c, strength, clip);
    });
}

void draw_in(Font& f, int x, int y, std::string_view text, Colour c, Colour edge, int strength, const Rect& clip) {
    if (f.edge) draw_pass(f, x, y, text, edge & 0x00FFFFFFu, strength, true, clip);
    draw_pass(f, x, y, text, c & 0x00FFFFFFu, strength, false, clip);
}

}  // namespace

// Draws text without recording it (the debug overlay), in the current draw state.
void draw_text(int x, int y, std::string_view text, Colour c, int font, Colour edge) {
    Font* f = find_font(font);
    int strength = blend_strength();
    if (f && strength > 0 && near(x, y)) draw_in(*f, x, y, text, c, edge, strength, clip_rect());
}

// The area is every glyph's edge box (edged or not), within the clip.
Placed place_text(const Call& c) {
    Placed p;
    Font* f = find_font(c.handle);
    if (!f || strength_of(c.state) == 0 || !near(c.x1, c.y1)) return p;
    const Rect clip = clip_of(c.state);
    Rect all{SCREEN_W, SCREEN_H, 0, 0};
    each_glyph(*f, c.x1, c.y1, c.text, [&](const Glyph& g, int gx, int gy) {
        Rect r = meet(Rect{gx - 1, gy - 1, int(std::min<int64_t>(int64_t(gx) + g.w + 1, SCREEN_W)),
                           int(std::min<int64_t>(int64_t(gy) + g.h + 1, SCREEN_H))},
                      clip);
        if (!empty(r))
            all = Rect{std::min(all.x1, r.x1), std::min(all.y1, r.y1), std::max(all.x2, r.x2), std::max(all.y2, r.y2)};
    });
    if (empty(all)) return p;
    p.form = Placed::TEXT, p.area = all;
    return p;
}

void draw_text_call(const Call& c, const Rect& within) {
    Font* f = find_font(c.handle);
    const Rect d = meet(c.at.area, within);
    if (f && !empty(d)) draw_in(*f, c.x1, c.y1, c.text, c.colour, c.edge, strength_of(c.state), d);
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
    render::Call k;
    k.kind = render::Call::STRING;
    k.handle = font, k.x1 = x, k.y1 = y, k.colour = c, k.edge = edge;
    k.text = std::string(text);
    k.state = render::state();
    render::submit(std::move(k));
}

}  // namespace kit
