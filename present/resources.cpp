#include "present/resources.h"

#include <algorithm>
#include <string>

#include "kit/draw.h"
#include "kit/font.h"
#include "kit/sound.h"
#include "present/sound_ops.h"

namespace korvane {

const char se_file_names[SE_SLOTS][10] = {
    "bet.mp3", "stop.wav", "win0.mp3", "win1.mp3", "win2.mp3", "win3.mp3", "win4.mp3", "pay.wav", "bonus.mp3",
};

namespace {

std::string path_in(const char* dir, const char* name) { return std::string(dir) + "/" + name; }

struct Single {
    const char* file;
    int32_t Game::*handle;
};

// In load order.
const Single single_pictures[] = {
    {"back.png", &Game::back_image},
    {"frame.png", &Game::frame_image},
    {"divvy_frame.png", &Game::divvy_frame_image},
    {"divvy_frame_any.png", &Game::divvy_frame_any_image},
    {"title.png", &Game::title_image},
    {"wild_w.png", &Game::wild_w_image},
    {"sidelamp.png", &Game::sidelamp_image},
    {"lamp.png", &Game::lamp_image},
    {"light.png", &Game::light_image},
    {"menu_frame.png", &Game::menu_frame_image},
    {"real_blind.png", &Game::real_blind_image},
    {"gauge.png", &Game::gauge_image},
    {"allow.png", &Game::allow_image},
};

}  // namespace

void load_sound_effects(Game& g, const char* dir) {
    // Effects are short: decoded in full now so playing one costs nothing later.
    for (int slot = 0; slot < SE_SLOTS; ++slot)
        g.se_handles[slot] = sound_ops().load(path_in(dir, se_file_names[slot]).c_str(), 3);
}

void load_pictures(Game& g, const char* dir) {
    kit::load_image_cells(path_in(dir, "symbol.png").c_str(), 9, 3, 3, 177, 121, g.symbol_images);
    kit::load_image_cells(path_in(dir, "seg_all.png").c_str(), 10, 10, 1, 40, 50, g.digit_images);
    kit::load_image_cells(path_in(dir, "title_back.png").c_str(), 5, 1, 5, 560, 30, g.title_back_images);
    g.line_images[0] = kit::load_image(path_in(dir, "line.png").c_str());
    g.line_images[1] = kit::load_image(path_in(dir, "line_line.png").c_str());
    for (const Single& s : single_pictures) g.*s.handle = kit::load_image(path_in(dir, s.file).c_str());
    // The menu window stretches one row of its frame picture.
    g.menu_strip_image = kit::derive_image(0, 9, 600, 1, g.menu_frame_image);
}

std::vector<std::string> resources_not_loaded(const Game& g, const char* dir) {
    std::vector<std::string> missing;
    auto check = [&](const int32_t* handles, int count, const char* file) {
        if (std::find(handles, handles + count, -1) != handles + count) missing.push_back(path_in(dir, file));
    };
    for (int slot = 0; slot < SE_SLOTS; ++slot) check(&g.se_handles[slot], 1, se_file_names[slot]);
    check(g.symbol_images, 9, "symbol.png");
    check(g.digit_images, 10, "seg_all.png");
    check(g.title_back_images, 5, "title_back.png");
    check(&g.line_images[0], 1, "line.png");
    check(&g.line_images[1], 1, "line_line.png");
    for (const Single& s : single_pictures) check(&(g.*s.handle), 1, s.file);
    for (int32_t font : {g.font_20, g.font_40_edge, g.font_20_edge, g.font_30_edge})
        if (font == -1) {
            missing.push_back(std::string("the font for Japanese text (") + kit::font_files_from() + ")");
            break;
        }
    return missing;
}

void load_fonts(Game& g) {
    const char* face = "MSゴシック";
    g.font_20 = kit::create_font(face, 20, 2, -1);
    g.font_40_edge = kit::create_font(face, 40, 4, kit::FONT_ANTIALIAS_EDGE);
    g.font_20_edge = kit::create_font(face, 20, 4, kit::FONT_ANTIALIAS_EDGE);
    g.font_30_edge = kit::create_font(face, 30, 4, kit::FONT_ANTIALIAS_EDGE);
}

}  // namespace korvane
