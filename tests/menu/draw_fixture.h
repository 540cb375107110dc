// Menu drawing tests: real fonts (so widths are real), stand-in picture handles, and
// the kit's recording of draw calls.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/draw/draw_log.h"
#include "kit/font.h"
#include "menu_fixture.h"

namespace korvane::test {

class MenuDrawTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        g.font_20_edge = font(20);
        g.font_30_edge = font(30);
        g.font_40_edge = font(40);
        g.menu_frame_image = 901;
        g.menu_strip_image = 902;
        g.gauge_image = 903;
        g.allow_image = 904;
        for (int i = 0; i < 5; ++i) g.title_back_images[i] = 910 + i;
        kit::draw_log_start();
    }
    void TearDown() override { kit::draw_log_stop(); }

    // Created once per size for the whole program: font handles may be 0.
    static int font(int size) {
        static std::map<int, int> fonts;
        auto it = fonts.find(size);
        if (it == fonts.end())
            it = fonts.emplace(size, kit::create_font("MSゴシック", size, 4, kit::FONT_ANTIALIAS_EDGE)).first;
        return it->second;
    }

    // The window standing open on the given page and screen; only the page's own
    // drawing is recorded.
    std::vector<kit::DrawOp> draw_page(int page, int index = 0) {
        g.scene = SCENE_MENU;
        g.menu_page = static_cast<MenuPage>(page);
        g.menu_page_index = index;
        g.menu_height = menu_target_height(g);
        g.menu_window = WINDOW_OPEN;
        kit::draw_log_take();
        menu_page_draw(g);
        return kit::draw_log_take();
    }

    static std::vector<kit::DrawOp> of(const std::vector<kit::DrawOp>& ops, const std::string& kind) {
        std::vector<kit::DrawOp> out;
        for (const auto& op : ops)
            if (op.op == kind) out.push_back(op);
        return out;
    }

    static const kit::DrawOp* text(const std::vector<kit::DrawOp>& ops, const std::string& s) {
        for (const auto& op : ops)
            if (op.op == "string" && op.text == s) return &op;
        return nullptr;
    }

    // Where a text was drawn; a missing text fails the test instead of crashing it.
    static int y_of(const std::vector<kit::DrawOp>& ops, const std::string& s) {
        const kit::DrawOp* t = text(ops, s);
        if (!t) ADD_FAILURE() << "no text " << s;
        return t ? t->y1 : -1;
    }
    static int x_of(const std::vector<kit::DrawOp>& ops, const std::string& s) {
        const kit::DrawOp* t = text(ops, s);
        if (!t) ADD_FAILURE() << "no text " << s;
        return t ? t->x1 : -1;
    }

    static bool has_cursor(const std::vector<kit::DrawOp>& ops, int x1, int y1, int x2, int y2) {
        for (const auto& op : ops)
            if (op.op == "box" && op.colour == kit::colour(255, 0, 0) && op.x1 == x1 && op.y1 == y1 && op.x2 == x2 &&
                op.y2 == y2)
                return true;
        return false;
    }

    static int centred(const std::string& s, int font) { return 400 - kit::string_width(s, font) / 2; }
};

}  // namespace korvane::test
