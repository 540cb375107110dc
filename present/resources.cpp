/*
 * Loads the sound effects, pictures and fonts into handles kept in the game state, and afterwards
 * lists what did not load. Tables pair each file with the place its handle goes, and loading and
 * checking walk the same tables, so a new entry is covered by both. The check looks only at the
 * handles, so it means something only after the three loaders have run.
 */
#include "present/resources.h"

#include <algorithm>
#include <string>

#include "kit/draw.h"
#include "kit/font.h"
#include "kit/sound.h"
#include "present/sound_ops.h"

namespace korvane {

// The index is the effect's slot. Ten characters leave room for nine and the terminator, which
// "bonus.mp3" fills exactly; a longer name does not compile.
const char se_file_names[SE_SLOTS][10] = {
    "bet.mp3", "stop.wav", "win0.mp3", "win1.mp3", "win2.mp3", "win3.mp3", "win4.mp3", "pay.wav", "bonus.mp3",
};

namespace {

std::string path_in(const char* dir, const char* name) { return std::string(dir) + "/" + name; }

// A pointer to member names the field without needing a Game, so the table can be constant.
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

// Pictures cut into cells, and the pay lines, each into a row of handles.
struct Sheet {
    const char* file;
    int count, columns, rows, cell_w, cell_h;  // one cell for a picture of its own
    // Gives the first of count handles lying in a row; the loader fills them and the check reads
    // them.
    int32_t* (*handles)(Presentation&);
};

// In load order.
const Sheet sheets[] = {
    {"symbol.png", 9, 3, 3, 177, 121, [](Presentation& p) { return p.symbol_images; }},
    {"seg_all.png", 10, 10, 1, 40, 50, [](Presentation& p) { return p.digit_images; }},
    {"title_back.png", 5, 1, 5, 560, 30, [](Presentation& p) { return p.title_back_images; }},
    {"line.png", 1, 1, 1, 0, 0, [](Presentation& p) { return &p.line_images[0]; }},
    {"line_line.png", 1, 1, 1, 0, 0, [](Presentation& p) { return &p.line_images[1]; }},
};

}  // namespace

void load_sound_effects(Game& g, const char* dir) {
    // Effects are short: decoded in full now so playing one costs nothing later.
    for (int slot = 0; slot < SE_SLOTS; ++slot)
        g.se_handles[slot] = sound_ops().load(path_in(dir, se_file_names[slot]).c_str(), 3);
}

void load_pictures(Game& g, const char* dir) {
    for (const Sheet& s : sheets) {
        const std::string path = path_in(dir, s.file);
        int32_t* handles = s.handles(g);
        // A single picture is loaded whole, and its columns, rows and cell sizes are ignored.
        if (s.count == 1)
            *handles = kit::load_image(path.c_str());
        else
            kit::load_image_cells(path.c_str(), s.count, s.columns, s.rows, s.cell_w, s.cell_h, handles);
    }
    // Must run before the strip is derived, because menu_frame_image is its source.
    for (const Single& s : single_pictures) g.*s.handle = kit::load_image(path_in(dir, s.file).c_str());
    // The menu window stretches one row of its frame picture.
    g.menu_strip_image = kit::derive_image(0, 9, 600, 1, g.menu_frame_image);
}

// Lists each file once, however many of its handles failed: nine missing symbols give one path.
// The derived menu strip is not checked on its own.
std::vector<std::string> resources_not_loaded(const Game& g, const char* dir) {
    std::vector<std::string> missing;
    auto check = [&](const int32_t* handles, int count, const char* file) {
        if (std::find(handles, handles + count, -1) != handles + count) missing.push_back(path_in(dir, file));
    };
    for (int slot = 0; slot < SE_SLOTS; ++slot) check(&g.se_handles[slot], 1, se_file_names[slot]);
    // The accessors want a Presentation they may change, and g is const, so they are given a copy.
    Presentation handles = g;  // read through the same accessors that loading fills
    for (const Sheet& s : sheets) check(s.handles(handles), s.count, s.file);
    for (const Single& s : single_pictures) check(&(g.*s.handle), 1, s.file);
    // All four fonts share one typeface, so the first failure reports for all of them and the loop
    // ends.
    for (int32_t font : {g.font_20, g.font_40_edge, g.font_20_edge, g.font_30_edge})
        if (font == -1) {
            missing.push_back(std::string("the font for Japanese text (") + kit::font_files_from() + ")");
            break;
        }
    return missing;
}

// A failure is not reported here; it shows later as a handle of -1 in resources_not_loaded.
void load_fonts(Game& g) {
    const char* face = "MSゴシック";
    g.font_20 = kit::create_font(face, 20, 2, -1);
    g.font_40_edge = kit::create_font(face, 40, 4, kit::FONT_ANTIALIAS_EDGE);
    g.font_20_edge = kit::create_font(face, 20, 4, kit::FONT_ANTIALIAS_EDGE);
    g.font_30_edge = kit::create_font(face, 30, 4, kit::FONT_ANTIALIAS_EDGE);
}

}  // namespace korvane
