// Draw results of the renderer's fast paths against the plain per-pixel reference:
// pictures whose rows mix clear, soft and opaque stretches of every length, drawn
// plain, flipped, turned and stretched under each blend, tint and clip, boxes, and
// text; the whole screen must come out the same to the bit.
#include <random>
#include <string>

#include "fixture.h"
#include "kit/draw/render_font.h"
#include "kit/draw/render_runs.h"
#include "reference_draw.h"

namespace {

using reference::Picture;
using reference::Screen;

// Rows of runs: clear, opaque and soft stretches of random lengths, and longer
// stretches of one repeated soft pixel (drawn as one colour at one alpha).
Picture random_picture(std::mt19937& rng, int w, int h) {
    Picture p{w, h, std::vector<uint32_t>(size_t(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            int kind = int(rng() % 4), len = kind == 3 ? 20 + int(rng() % 80) : 1 + int(rng() % 37);
            uint32_t same = (1 + rng() % 254) << 24 | (rng() & 0xFFFFFF);
            for (int e = std::min(w, x + len); x < e; ++x) {
                uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng() % 254;
                p.px[size_t(y) * w + x] = kind == 3 ? same : a << 24 | (rng() & 0xFFFFFF);
            }
        }
    return p;
}

// Artwork as most of the game's is: rows that keep the same stretches for a while
// (borders, shades), so that runs stack straight down, past the bands of rows a
// draw looks its stacks up in. Soft pixels, and the one pixel of each long repeated
// stretch, change from row to row; clear, opaque and soft stretches alternate.
Picture stacked_picture(std::mt19937& rng, int w, int h) {
    Picture p{w, h, std::vector<uint32_t>(size_t(w) * h)};
    std::vector<std::pair<int, int>> stretches;  // kind (as random_picture's) and length
    for (int y = 0; y < h; ++y) {
        if (y == 0 || rng() % 16 == 0) {
            stretches.clear();
            for (int x = 0; x < w;) {
                int kind = int(rng() % 4), len = kind == 3 ? 32 + int(rng() % 90) : 1 + int(rng() % 40);
                stretches.emplace_back(kind, len);
                x += len;
            }
        }
        int x = 0;
        for (auto [kind, len] : stretches) {
            uint32_t same = (1 + rng() % 254) << 24 | (rng() & 0xFFFFFF);
            for (int e = std::min(w, x + len); x < e; ++x) {
                uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng() % 254;
                p.px[size_t(y) * w + x] = kind == 3 ? same : a << 24 | (rng() & 0xFFFFFF);
            }
        }
    }
    return p;
}

struct Draw {
    int strength;
    int tr, tg, tb;
    bool clipped;
};

const Draw kDraws[] = {
    {255, 255, 255, 255, false}, {255, 255, 255, 255, true}, {200, 255, 255, 255, false},
    {42, 255, 255, 255, true},   {1, 255, 255, 255, false},  {0, 255, 255, 255, false},
    {255, 255, 128, 0, false},   {168, 10, 200, 90, true},   {255, 0, 0, 0, false},
};

// Each test runs with the widest row blenders the processor has, again with AVX2 and
// again with the SSE2 ones every x86-64 processor has, so each is checked here.
using kit::render::Rows;

class ReferenceTest : public GfxTest, public ::testing::WithParamInterface<Rows> {
protected:
    std::mt19937 rng{2024};
    Screen ref = Screen(size_t(kit::SCREEN_W) * kit::SCREEN_H);

    void SetUp() override {
        GfxTest::SetUp();
        if (!kit::render::use_rows(GetParam())) GTEST_SKIP() << "the processor lacks these rows";
        // The same busy screen under both.
        Picture noise{kit::SCREEN_W, kit::SCREEN_H, std::vector<uint32_t>(ref.size())};
        for (size_t i = 0; i < ref.size(); ++i) noise.px[i] = uint32_t(rng()), ref[i] = noise.px[i] & 0xFFFFFF;
        int h = load(noise);
        kit::draw_image(0, 0, h, false);
    }

    void TearDown() override {
        kit::render::use_rows(Rows::AVX2);
        GfxTest::TearDown();
    }

    int load(const Picture& p) {
        static int n = 0;
        return load_png(dir, "ref" + std::to_string(n++) + ".png", p.w, p.h, p.px);
    }

    reference::State apply(const Draw& d) {
        reference::State st;
        st.strength = d.strength;
        st.tr = d.tr, st.tg = d.tg, st.tb = d.tb;
        if (d.clipped) st.cx1 = 37, st.cy1 = 11, st.cx2 = 771, st.cy2 = 583;
        kit::set_blend(d.strength == 255 ? kit::BLEND_NONE : kit::BLEND_ALPHA, d.strength);
        kit::set_tint(d.tr, d.tg, d.tb);
        kit::set_clip(st.cx1, st.cy1, st.cx2, st.cy2);
        return st;
    }

    // Where the screen first differs from the reference, or -1.
    int first_difference() const {
        const uint32_t* s = kit::screen_pixels();
        // The same screens (nearly always) are told apart by memcmp at memory speed,
        // which keeps the sanitizer builds' runs of these tests short.
        if (std::memcmp(s, ref.data(), ref.size() * sizeof(uint32_t)) == 0) return -1;
        for (size_t i = 0; i < ref.size(); ++i)
            if (s[i] != ref[i]) return int(i);
        return -1;
    }

    void expect_plain_draws_match(const Picture& p, int i, bool sometimes_without_alpha);
    void expect_cells_match(const Picture& sheet, const std::string& name, int w, int h);

    int x_anywhere(int w) { return int(rng() % (kit::SCREEN_W + w + 40)) - w - 20; }
    int y_anywhere(int h) { return int(rng() % (kit::SCREEN_H + h + 40)) - h - 20; }
};

#define EXPECT_SAME_SCREEN(what)                                                                                \
    do {                                                                                                        \
        int at = first_difference();                                                                            \
        ASSERT_EQ(at, -1) << what << ": first differs at (" << at % kit::SCREEN_W << ", " << at / kit::SCREEN_W \
                          << "): " << std::hex << kit::screen_pixels()[at] << " instead of " << ref[at];        \
    } while (0)

// Picture i drawn plain anywhere under every blend, tint and clip; one draw in five
// without its alpha when asked.
void ReferenceTest::expect_plain_draws_match(const Picture& p, int i, bool sometimes_without_alpha) {
    int h = load(p);
    for (const Draw& d : kDraws) {
        reference::State st = apply(d);
        int x = x_anywhere(p.w), y = y_anywhere(p.h);
        bool trans = !sometimes_without_alpha || rng() % 5 != 0;
        kit::draw_image(x, y, h, trans);
        reference::draw_plain(ref, x, y, p, trans, st);
        EXPECT_SAME_SCREEN("picture " << i << " " << p.w << "x" << p.h << " at " << x << "," << y << " strength "
                                      << d.strength << " tint " << d.tr);
    }
}

TEST_P(ReferenceTest, PlainDrawsMatchThePerPixelReference) {
    for (int i = 0; i < 60; ++i)
        expect_plain_draws_match(random_picture(rng, 1 + int(rng() % 90), 1 + int(rng() % 40)), i, true);
}

// The sheet cut into 3 x 2 cells of w x h, each drawn anywhere under every blend, tint
// and clip, against the reference drawing the cell's own pixels.
void ReferenceTest::expect_cells_match(const Picture& sheet, const std::string& name, int w, int h) {
    int cells[6];
    ASSERT_EQ(
        kit::load_image_cells(write_png(dir, name + ".png", sheet.w, sheet.h, sheet.px).c_str(), 6, 3, 2, w, h, cells),
        0);
    for (int c = 0; c < 6; ++c) {
        Picture cell{w, h, std::vector<uint32_t>(size_t(w) * h)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) cell.px[size_t(y) * w + x] = sheet.at(c % 3 * w + x, c / 3 * h + y);
        for (const Draw& d : kDraws) {
            reference::State st = apply(d);
            int x = x_anywhere(w), y = y_anywhere(h);
            kit::draw_image(x, y, cells[c]);
            reference::draw_plain(ref, x, y, cell, true, st);
            EXPECT_SAME_SCREEN(name << " cell " << c << " strength " << d.strength);
        }
    }
}

TEST_P(ReferenceTest, CellsOfASheetMatchThePerPixelReference) {
    expect_cells_match(random_picture(rng, 93, 60), "sheet", 31, 30);
}

TEST_P(ReferenceTest, StackedRunsMatchThePerPixelReferenceWholeClippedAndCutIntoCells) {
    for (int i = 0; i < 12; ++i)
        expect_plain_draws_match(stacked_picture(rng, 1 + int(rng() % 260), 1 + int(rng() % 300)), i, false);
    // Cells whose edges cut the stacks across and down.
    expect_cells_match(stacked_picture(rng, 240, 210), "stacked", 77, 101);
}

TEST_P(ReferenceTest, FlippedTurnedAndStretchedDrawsMatchThePerPixelReference) {
    for (int i = 0; i < 30; ++i) {
        Picture p = random_picture(rng, 1 + int(rng() % 70), 1 + int(rng() % 30));
        int h = load(p);
        for (const Draw& d : kDraws) {
            reference::State st = apply(d);
            int x = x_anywhere(p.w), y = y_anywhere(p.h);
            switch (rng() % 5) {
            case 0:
                kit::draw_image_mirrored(x, y, h);
                reference::draw_mapped(ref, x, y, x + p.w, y + p.h, p, true, false, st);
                break;
            case 1:
                kit::draw_image_rotated(x + p.w / 2, y + p.h / 2, 1.0, 3.14159265358979, h);
                reference::draw_mapped(ref, x, y, x + p.w, y + p.h, p, true, true, st);
                break;
            case 2: {  // the width kept, stretched or flipped downwards (the menu's strip)
                int y2 = y + int(rng() % 300) - 100;
                if (y2 == y) continue;
                kit::draw_image_stretched(x, y, x + p.w, y2, h);
                reference::draw_mapped(ref, x, y, x + p.w, y2, p, false, false, st);
                break;
            }
            default: {
                int x2 = x + int(rng() % 200) - 60, y2 = y + int(rng() % 120) - 30;
                if (x2 == x || y2 == y) continue;
                // Twice: a stretch drawn again at the same size is kept as a picture.
                for (int k = 0; k < 2; ++k) {
                    kit::draw_image_stretched(x, y, x2, y2, h);
                    reference::draw_mapped(ref, x, y, x2, y2, p, false, false, st);
                }
                break;
            }
            }
            EXPECT_SAME_SCREEN("picture " << i << " " << p.w << "x" << p.h << " strength " << d.strength);
        }
    }
}

TEST_P(ReferenceTest, BoxesMatchThePerPixelReference) {
    for (int i = 0; i < 40; ++i) {
        const Draw& d = kDraws[i % 6];
        reference::State st = apply(d);
        int x1 = x_anywhere(100), y1 = y_anywhere(100), x2 = x1 + int(rng() % 300), y2 = y1 + int(rng() % 200);
        kit::Colour c = rng() & 0xFFFFFF;
        kit::draw_box(x1, y1, x2, y2, c, true);
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) reference::cover(ref, x, y, c, 255, st);
        EXPECT_SAME_SCREEN("box " << i << " strength " << d.strength);
    }
}

// Text as the glyphs' coverage says: every edge of the line first, then every body.
void reference_text(Screen& scr, int x, int y, std::string_view text, kit::Colour c, kit::Colour edge, int font,
                    const reference::State& st) {
    kit::render::Font& f = *kit::render::find_font(font);
    for (int pass = f.edge ? 0 : 1; pass < 2; ++pass) {
        int pen = x, base = y + f.ascent;
        for (size_t i = 0; i < text.size();) {
            char32_t cp = kit::render::next_code_point(text, i);
            if (cp == U'\n') {
                pen = x, base += f.size;
                continue;
            }
            const kit::render::Glyph& g = f.glyph(cp);
            int w = pass == 0 ? g.w + 2 : g.w, h = pass == 0 ? g.h + 2 : g.h, o = pass == 0 ? 1 : 0;
            const std::vector<uint8_t>& cov = pass == 0 ? g.edge : g.cover;
            for (int v = 0; v < h && !cov.empty(); ++v)
                for (int u = 0; u < w; ++u)
                    reference::cover(scr, pen + g.left - o + u, base - g.top - o + v, pass == 0 ? edge : c,
                                     cov[size_t(v) * w + u], st);
            pen += g.advance;
        }
    }
}

TEST_P(ReferenceTest, TextMatchesThePerPixelReference) {
    const int fonts[] = {kit::create_font("MSゴシック", 20, 2, -1),
                         kit::create_font("MSゴシック", 20, 4, kit::FONT_ANTIALIAS_EDGE),
                         kit::create_font("MSゴシック", 40, 4, kit::FONT_ANTIALIAS_EDGE)};
    const char* texts[] = {"PLEASE BET", "WIN : 120\nPAID : 45", "統計データ 総PLAY数", "称号ゲット!! 初めての一歩"};
    for (int f : fonts) {
        ASSERT_NE(f, -1);
        for (int i = 0; i < 12; ++i) {
            const Draw& d = kDraws[i % 6];
            reference::State st = apply(d);
            st.tr = st.tg = st.tb = 255;
            const char* t = texts[i % 4];
            int x = x_anywhere(kit::string_width(t, f)), y = y_anywhere(50);
            kit::Colour c = rng() & 0xFFFFFF, e = rng() & 0xFFFFFF;
            kit::draw_string(x, y, t, c, f, e);
            reference_text(ref, x, y, t, c, e, f, st);
            EXPECT_SAME_SCREEN("text " << t << " font " << f << " strength " << d.strength);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ReferenceTest, ::testing::Values(Rows::AVX2, Rows::SSE2),
                         [](const auto& info) { return std::string(info.param == Rows::AVX2 ? "avx2" : "sse2"); });

}  // namespace
