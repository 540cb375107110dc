// The way to the window: what changed is found in bands, scaled where whole-frame
// scaling puts it, and a frame that changed nowhere sends nothing, while an
// expose still gets the picture back (a real window on Xvfb).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/draw.h"
#include "kit/draw/frame_diff.h"
#include "kit/draw/render.h"
#include "kit/draw/screen_scale.h"
#include "kit/platform.h"
#include "temp_dir.h"

namespace {

using kit::ScreenRect;

std::vector<uint32_t> frame_of(uint32_t c) { return std::vector<uint32_t>(size_t(kit::SCREEN_W) * kit::SCREEN_H, c); }

TEST(FrameDiff, FirstFrameWholeThenOnlyTheChangedBands) {
    kit::FrameDiff diff(kit::SCREEN_W, kit::SCREEN_H);
    std::vector<uint32_t> f = frame_of(0x102030);
    ASSERT_EQ(diff.changes(f.data()).size(), 1u);
    EXPECT_TRUE(diff.changes(f.data()).empty());
    f[size_t(100) * kit::SCREEN_W + 70] = 1;   // band 96-103, tile 64-95
    f[size_t(107) * kit::SCREEN_W + 130] = 1;  // band 104-111, tile 128-159
    std::vector<ScreenRect> r = diff.changes(f.data());
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ((std::vector<int>{r[0].x, r[0].y, r[0].w, r[0].h}), (std::vector<int>{64, 96, 32, 8}));
    EXPECT_EQ((std::vector<int>{r[1].x, r[1].y, r[1].w, r[1].h}), (std::vector<int>{128, 104, 32, 8}));
    EXPECT_TRUE(diff.changes(f.data()).empty());
    // Bands with the same columns merge; the last tile of a row is narrower.
    for (int y = 0; y < 20; ++y) f[size_t(y) * kit::SCREEN_W + 799] = 7;
    r = diff.changes(f.data());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ((std::vector<int>{r[0].x, r[0].y, r[0].w, r[0].h}), (std::vector<int>{768, 0, 32, 24}));
    diff.forget();
    EXPECT_EQ(diff.changes(f.data()).size(), 1u);
}

bool same_rects(const std::vector<ScreenRect>& a, const std::vector<ScreenRect>& b) {
    auto key = [](const ScreenRect& r) { return std::vector<int>{r.x, r.y, r.w, r.h}; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (key(a[i]) != key(b[i])) return false;
    return true;
}

// Looking only where the renderer wrote finds what comparing everything finds: a box
// that moves, one that comes and goes, a still frame, pixels written through the screen.
TEST(FrameDiff, WhereTheRendererWroteIsWhereItChanged) {
    kit::FrameDiff written(kit::SCREEN_W, kit::SCREEN_H), whole(kit::SCREEN_W, kit::SCREEN_H);
    for (int frame = 0; frame < 12; ++frame) {
        kit::clear_screen();
        kit::draw_box(0, 0, kit::SCREEN_W, kit::SCREEN_H, 0x204060, true);
        kit::draw_box(100 + 7 * (frame % 5), 150, 300, 260, 0xC08040, true);
        if (frame % 3 == 0) kit::draw_box(600, 20, 640, 60, 0xFFFFFF, true);
        if (frame == 9) kit::render::screen()[size_t(500) * kit::SCREEN_W + 700] = 0x123456;
        kit::finish_drawing();
        const uint32_t* f = kit::screen_pixels();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_TRUE(same_rects(written.changes_written(f), whole.changes(f)));
    }
}

// Scaling a changed rectangle on its own gives the pixels of scaling everything.
TEST(ScreenScale, PartsLandWhereTheWholeFrameDoes) {
    std::vector<uint32_t> a(size_t(kit::SCREEN_W) * kit::SCREEN_H), b;
    for (size_t i = 0; i < a.size(); ++i) a[i] = uint32_t(i * 2654435761u) & 0xFFFFFFu;
    b = a;
    ScreenRect changed{300, 200, 37, 11};
    for (int y = changed.y; y < changed.y + changed.h; ++y)
        for (int x = changed.x; x < changed.x + changed.w; ++x) b[size_t(y) * kit::SCREEN_W + x] ^= 0x808080u;
    struct Case {
        int w, h;
        bool smooth;
    };
    for (Case c : {Case{800, 600, false}, Case{1024, 768, false}, Case{1024, 768, true}, Case{1366, 700, true},
                   Case{533, 400, true}, Case{640, 900, false}}) {
        kit::ScreenScale s;
        s.resize(c.w, c.h, kit::SCREEN_W, kit::SCREEN_H, c.smooth);
        ScreenRect p = s.picture();
        std::vector<uint32_t> whole(size_t(c.w) * c.h), part;
        s.scale(a.data(), p, whole.data() + size_t(p.y) * c.w + p.x, c.w);
        part = whole;
        std::vector<uint32_t> expect(whole.size());
        s.scale(b.data(), p, expect.data() + size_t(p.y) * c.w + p.x, c.w);
        ScreenRect r = s.window_rect(changed);
        s.scale(b.data(), r, part.data() + size_t(r.y) * c.w + r.x, c.w);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.smooth ? " linear" : " nearest"));
        EXPECT_EQ(part, expect);
        if (c.w == 800) {
            EXPECT_EQ(whole[size_t(5) * c.w + 9], a[size_t(5) * kit::SCREEN_W + 9] | 0xFF000000u);
        }
    }
}

// Runs a command in the shell; its exit status.
int sh(const std::string& cmd) { return std::system(cmd.c_str()); }

// A private Xvfb whose screen is also an XWD file in a folder.
struct Xvfb {
    TempDir dir;
    std::string pid, display;
    bool start() {
        if (sh("command -v Xvfb > /dev/null && command -v xdotool > /dev/null") != 0) return false;
        sh("Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir " + dir.path.string() + " -nolisten tcp 3> " +
           dir.file("display") + " > /dev/null 2>&1 & echo $! > " + dir.file("pid"));
        for (int i = 0; i < 100 && display.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream(dir.file("display")) >> display;
        }
        std::ifstream(dir.file("pid")) >> pid;
        return !display.empty();
    }
    ~Xvfb() {
        if (!pid.empty()) sh("kill " + pid + "; while kill -0 " + pid + " 2> /dev/null; do sleep 0.05; done");
    }
    // How many pixels of the screen are `rgb`.
    long count(uint32_t rgb) const {
        std::ifstream in(dir.file("Xvfb_screen0"), std::ios::binary);
        std::vector<unsigned char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto word = [&](size_t i) {
            return uint32_t(f[i * 4]) << 24 | f[i * 4 + 1] << 16 | f[i * 4 + 2] << 8 | f[i * 4 + 3];
        };
        if (f.size() < 100) return -1;
        // XWD: big-endian header; pixels after the header and the colour map.
        size_t at = word(0) + size_t(word(19)) * 12, w = word(4), h = word(5), line = word(12);
        bool msb = word(7) != 0;
        long n = 0;
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x) {
                const unsigned char* p = f.data() + at + y * line + x * 4;
                if (at + y * line + x * 4 + 4 > f.size()) return -1;
                uint32_t v = msb ? uint32_t(p[1]) << 16 | p[2] << 8 | p[3] : uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
                n += v == rgb;
            }
        return n;
    }
};

TEST(WindowOut, UnchangedFrameSendsNothingAndAnExposeShowsItAgain) {
    Xvfb x;
    if (!x.start()) GTEST_SKIP() << "needs Xvfb and xdotool";
    setenv("DISPLAY", (":" + x.display).c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    kit::PlatformConfig config;
    config.caption = "korvane-window-out-test";
    ASSERT_EQ(kit::init(config), kit::INIT_OK);
    const uint32_t back = 0x3366CC, box = 0xCC9933;
    auto draw = [&] {
        kit::clear_screen();
        kit::draw_box(0, 0, kit::SCREEN_W, kit::SCREEN_H, back, true);
        kit::draw_box(100, 100, 200, 150, box, true);
    };
    const long back_pixels = 800L * 600 - 100L * 50;
    draw();
    kit::present();
    kit::PresentCounts c = kit::present_counts();
    EXPECT_EQ(c.sent, 1u);
    EXPECT_EQ(c.whole, 1u);
    EXPECT_EQ(x.count(back), back_pixels);
    EXPECT_EQ(x.count(box), 100L * 50);

    // Events of the window's opening come first; then the same picture again sends nothing.
    for (int i = 0; i < 20; ++i) {
        kit::process_messages();
        draw();
        kit::present();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    c = kit::present_counts();
    for (int i = 0; i < 5; ++i) {
        draw();
        kit::present();
    }
    EXPECT_EQ(kit::present_counts().sent, c.sent);
    EXPECT_EQ(kit::present_counts().unchanged, c.unchanged + 5);

    // Hidden and shown again, the window lost its picture; the next frame brings it back whole.
    ASSERT_EQ(sh("DISPLAY=:" + x.display +
                 " xdotool search --name korvane-window-out-test windowunmap --sync windowmap --sync"),
              0);
    EXPECT_LT(x.count(back), back_pixels);
    for (int i = 0; i < 100 && kit::present_counts().whole == c.whole; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kit::process_messages();
        draw();
        kit::present();
    }
    EXPECT_GT(kit::present_counts().whole, c.whole);
    EXPECT_EQ(x.count(back), back_pixels);
    EXPECT_EQ(x.count(box), 100L * 50);

    // A changed frame sends only the changed bands.
    c = kit::present_counts();
    kit::clear_screen();
    kit::draw_box(0, 0, kit::SCREEN_W, kit::SCREEN_H, back, true);
    kit::draw_box(100, 100, 200, 160, box, true);
    kit::present();
    EXPECT_EQ(kit::present_counts().sent, c.sent + 1);
    EXPECT_LE(kit::present_counts().pixels - c.pixels, 128u * 16);
    EXPECT_EQ(x.count(box), 100L * 60);
    kit::shutdown();
}

}  // namespace
