// A frame is drawn only where its calls differ from the frame the screen holds. Frames
// that change a little at a time (pictures moved, lit or put out, turned, stretched,
// blended, tinted, clipped, text retyped) must come out as if drawn whole, and so must
// a frame after anything wrote to the screen outside the frame's calls.
#include <random>

#include "fixture.h"
#include "kit/draw/draw_queue.h"

namespace {

struct Pictures {
    int solid, soft, gapped, font;
};

// One call of a frame, with its own draw state.
struct Piece {
    int kind;  // 0 picture, 1 mirrored, 2 stretched, 3 turned, 4 box, 5 outline, 6 text
    int pic, x, y, w, h;
    double angle;
    int blend, tint, clip;  // blend 255: none; tint 255: none; clip 0: the screen
    int text;
};

const char* const kTexts[] = {"BET 3", "CREDIT 1234", "称号 7", "オートプレイ", "WIN\n200"};

void draw_piece(const Piece& s, const Pictures& p) {
    const int pics[3] = {p.solid, p.soft, p.gapped};
    kit::reset_draw_state();
    if (s.blend < 255) kit::set_blend(kit::BLEND_ALPHA, s.blend);
    if (s.tint < 255) kit::set_tint(s.tint, 255 - s.tint / 2, 128);
    if (s.clip) kit::set_clip(s.clip, s.clip / 2, kit::SCREEN_W - s.clip, kit::SCREEN_H - s.clip / 3);
    int pic = pics[s.pic];
    switch (s.kind) {
    case 0: return kit::draw_image(s.x, s.y, pic);
    case 1: return kit::draw_image_mirrored(s.x, s.y, pic);
    case 2: return kit::draw_image_stretched(s.x, s.y, s.x + s.w, s.y + s.h, pic);
    case 3: return kit::draw_image_rotated(s.x, s.y, 0.5 + s.w / 100.0, s.angle, pic);
    case 4: return kit::draw_box(s.x, s.y, s.x + s.w, s.y + s.h, 0x204080u + uint32_t(s.h), true);
    case 5: return kit::draw_box(s.x, s.y, s.x + s.w, s.y + s.h, 0xE0C020u, false);
    default: return kit::draw_string(s.x, s.y, kTexts[s.text], 0xFFFFFFu, p.font, 0x000080u);
    }
}

Piece random_piece(std::mt19937& r) {
    auto pick = [&](int n) { return int(r() % uint32_t(n)); };
    const double angles[] = {0, 3.14159265358979, 1.5707963267949, 0.3, -2.2};
    Piece s;
    s.kind = pick(7);
    s.pic = pick(3);
    s.x = pick(kit::SCREEN_W + 80) - 60, s.y = pick(kit::SCREEN_H + 80) - 60;
    s.w = pick(200) - 20, s.h = pick(160) - 20;
    s.angle = angles[pick(5)];
    s.blend = pick(3) ? 255 : pick(256);
    s.tint = pick(4) ? 255 : pick(255);
    s.clip = pick(4) ? 0 : pick(200);
    s.text = pick(5);
    return s;
}

// A small change, as frames of a game make: a call moved, restyled, added or dropped,
// or calls drawn over the rest (a window opening) or taken away again.
void change(std::vector<Piece>& frame, std::mt19937& r) {
    size_t at = r() % frame.size();
    switch (r() % 7) {
    case 5: frame.push_back(random_piece(r)); break;
    case 6:
        if (frame.size() > 2) frame.pop_back();
        break;
    case 0: frame[at].x += int(r() % 9) - 4, frame[at].y += int(r() % 9) - 4; break;
    case 1: frame[at].blend = frame[at].blend == 255 ? int(r() % 255) : 255; break;
    case 2: frame[at].text = int(r() % 5), frame[at].angle += 0.1; break;
    case 3: frame.insert(frame.begin() + ptrdiff_t(at), random_piece(r)); break;
    default:
        if (frame.size() > 2) frame.erase(frame.begin() + ptrdiff_t(at));
        break;
    }
}

class KeptFrameTest : public GfxTest {
protected:
    Pictures p{};
    void SetUp() override {
        GfxTest::SetUp();
        p.solid = solid_image(dir, 60, 40, 0xFF3060A0u);
        std::vector<uint32_t> soft(50 * 50);
        for (size_t i = 0; i < soft.size(); ++i) soft[i] = uint32_t(i * 37 % 256) << 24 | 0xC08040u;
        p.soft = load_png(dir, "soft.png", 50, 50, soft);
        std::vector<uint32_t> gap(70 * 30, 0xFF20A040u);
        for (size_t i = 0; i < gap.size(); ++i)
            if (i % 70 > 30 && i % 70 < 40) gap[i] = 0;
        p.gapped = load_png(dir, "gapped.png", 70, 30, gap);
        p.font = kit::create_font("MSゴシック", 20, 2, kit::FONT_ANTIALIAS_EDGE);
        ASSERT_GE(p.font, 0);
    }
    void TearDown() override {
        kit::delete_font(p.font);
        GfxTest::TearDown();
    }

    std::vector<uint32_t> draw(const std::vector<Piece>& frame) {
        kit::clear_screen();
        draw_piece(Piece{4, 0, 0, 0, kit::SCREEN_W, kit::SCREEN_H, 0, 255, 255, 0, 0}, p);  // a backdrop
        for (const Piece& s : frame) draw_piece(s, p);
        kit::reset_draw_state();
        const uint32_t* px = kit::screen_pixels();
        return std::vector<uint32_t>(px, px + kit::SCREEN_W * kit::SCREEN_H);
    }

    std::vector<uint32_t> whole(const std::vector<Piece>& frame) {
        kit::render::forget_kept_frame();
        return draw(frame);
    }
};

TEST_F(KeptFrameTest, FramesThatChangeALittleAtATimeMatchFramesDrawnWhole) {
    // The same frames twice over: each drawn over the last, then each drawn whole.
    auto play = [&](bool whole) {
        std::mt19937 r(20261215);
        std::vector<Piece> frame;
        for (int i = 0; i < 40; ++i) frame.push_back(random_piece(r));
        std::vector<std::vector<uint32_t>> out;
        kit::render::forget_kept_frame();
        for (int n = 0; n < 150; ++n) {
            for (int k = int(r() % 3); k >= 0; --k) change(frame, r);
            // Now and then the frame stands still long enough to be kept as a backdrop,
            // and the next change draws over it.
            if (n % 10 == 0) {
                for (int still = 0; still < 10; ++still) draw(frame);
                frame.push_back(random_piece(r));
            }
            out.push_back(whole ? this->whole(frame) : draw(frame));
        }
        return out;
    };
    std::vector<std::vector<uint32_t>> by_changes = play(false), whole = play(true);
    int wrong = 0;
    for (size_t n = 0; n < whole.size(); ++n)
        if (by_changes[n] != whole[n] && ++wrong <= 3)
            ADD_FAILURE() << "frame " << n << " differs from the frame drawn whole";
}

// What happens between two frames with the same calls; the second must be drawn right.
struct Between {
    const char* name;
    void (*act)(Pictures&);
};

const Between kBetween[] = {
    {"pixels written through the screen",
     [](Pictures&) { kit::render::screen()[123 * kit::SCREEN_W + 45] = 0xABCDEF; }},
    {"a call drawn at once",
     [](Pictures& p) {
         kit::render::set_deferred(false);
         kit::draw_box(10, 10, 300, 200, 0xFF00FF, true);
         kit::render::set_deferred(true);
         (void)p;
     }},
    {"a picture deleted", [](Pictures& p) { kit::delete_image(p.solid); }},
    {"a font deleted", [](Pictures& p) { kit::delete_font(p.font); }},
};

TEST_F(KeptFrameTest, AFrameAfterTheScreenWasTouchedElsewhereIsDrawnRight) {
    std::mt19937 r(7);
    std::vector<Piece> frame;
    for (int i = 0; i < 60; ++i) frame.push_back(random_piece(r));
    for (const Between& b : kBetween) {
        draw(frame);
        b.act(p);
        std::vector<uint32_t> after = draw(frame);
        EXPECT_TRUE(after == whole(frame)) << b.name;
    }
}

}  // namespace
