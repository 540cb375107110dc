// korvane-assetgen: draws every picture and synthesises every sound of the
// game's data folder, deterministically (the same bytes on every run).
//   korvane-assetgen --out DIR [--fixtures DIR] [--contact-sheet FILE]
//   korvane-assetgen --icons DIR --icon-name NAME
//   korvane-assetgen --png-from-bmp SHOT.bmp SHOT.png
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "contact.h"
#include "icon.h"
#include "pictures.h"
#include "shot.h"
#include "sounds.h"

namespace assetgen {

// The one list of pictures: run makes each canvas in the size given here, and the name is both the
// output file and the key contact.cpp looks up, so a rename has to be made there too. The order is
// also the order on the contact sheet. The list is built on the first call and then shared.
const std::vector<PictureEntry>& picture_catalogue() {
    static const std::vector<PictureEntry> entries = {
        {"symbol.png", 531, 363, draw_symbols},
        {"seg_all.png", 400, 50, draw_segments},
        {"title_back.png", 560, 150, draw_title_plates},
        {"line.png", 96, 40, draw_line},
        {"line_line.png", 562, 20, draw_line_line},
        {"back.png", 800, 600, draw_back},
        {"frame.png", 800, 600, draw_frame},
        {"divvy_frame.png", kPanelW, kPanelH, draw_payout_panel},
        {"divvy_frame_any.png", kPanelW, kPanelH, draw_payout_any},
        {"title.png", 760, 100, draw_title},
        {"wild_w.png", 110, 110, draw_wild_w},
        {"sidelamp.png", 20, 600, draw_sidelamp},
        {"lamp.png", 40, 40, draw_lamp},
        {"light.png", 760, 112, draw_light},
        {"menu_frame.png", 600, 20, draw_menu_frame},
        {"real_blind.png", 177, 294, draw_blind},
        {"gauge.png", 200, 40, draw_gauge},
        {"allow.png", 50, 40, draw_arrow},
    };
    return entries;
}

}  // namespace assetgen

namespace {

// Exit code 2 marks a bad command line; a job that fails gives 1.
int usage() {
    std::fprintf(stderr,
                 "usage: korvane-assetgen --out DIR [--fixtures DIR] [--contact-sheet FILE]\n"
                 "       korvane-assetgen --icons DIR --icon-name NAME\n"
                 "       korvane-assetgen --png-from-bmp SHOT.bmp SHOT.png\n");
    return 2;
}

// Also makes missing parent folders. The test is on ec because create_directories returns false
// for a folder that already exists, which is fine here.
bool make_dir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) std::fprintf(stderr, "korvane-assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return !ec;
}

// Draws every picture in memory first, because the output folder and the contact sheet both use
// them. An empty argument skips its job. The first failure prints a message and returns 1, leaving
// the files written so far.
int run(const std::string& out, const std::string& fixtures, const std::string& sheet) {
    using namespace assetgen;
    Pictures pictures;
    for (const PictureEntry& entry : picture_catalogue()) {
        auto c = std::make_unique<Canvas>(entry.w, entry.h);
        entry.draw(*c);
        // Canvas cannot be copied, so the list owns it through a pointer, which can move when the
        // vector grows.
        pictures.emplace_back(entry.name, std::move(c));
    }
    if (!out.empty()) {
        if (!make_dir(out)) return 1;
        for (auto& [name, canvas] : pictures)
            if (!write_png(canvas->surface, out + "/" + name)) {
                std::fprintf(stderr, "korvane-assetgen: cannot write %s/%s\n", out.c_str(), name.c_str());
                return 1;
            }
        if (!make_effects(out) || !make_music(out)) {
            std::fprintf(stderr, "korvane-assetgen: cannot write the sounds into %s\n", out.c_str());
            return 1;
        }
    }
    if (!fixtures.empty() && (!make_dir(fixtures) || !make_fixtures(fixtures))) {
        std::fprintf(stderr, "korvane-assetgen: cannot write the fixtures into %s\n", fixtures.c_str());
        return 1;
    }
    if (!sheet.empty() && !write_contact_sheet(pictures, sheet)) {
        std::fprintf(stderr, "korvane-assetgen: cannot write %s\n", sheet.c_str());
        return 1;
    }
    return 0;
}

// An empty string means the option was not given, so passing an empty value counts as leaving it
// out.
struct Args {
    std::string out, fixtures, sheet, icons, icon_name, bmp, png;
};

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string* target = nullptr;
        std::string* second = nullptr;
        if (!std::strcmp(argv[i], "--out"))
            target = &a.out;
        else if (!std::strcmp(argv[i], "--fixtures"))
            target = &a.fixtures;
        else if (!std::strcmp(argv[i], "--contact-sheet"))
            target = &a.sheet;
        else if (!std::strcmp(argv[i], "--icons"))
            target = &a.icons;
        else if (!std::strcmp(argv[i], "--icon-name"))
            target = &a.icon_name;
        else if (!std::strcmp(argv[i], "--png-from-bmp"))
            target = &a.bmp, second = &a.png;
        // Refuses an unknown option or one whose values run past the end. With just --png-from-bmp
        // and one file, argc is 3 and i is 1, so 1 + 2 >= 3 fails.
        if (!target || i + (second ? 2 : 1) >= argc) return false;
        *target = argv[++i];
        if (second) *second = argv[++i];
    }
    // --icons and --icon-name must come together. That is why the next test, which asks for at
    // least one job, can leave icon_name out.
    if (a.icons.empty() != a.icon_name.empty()) return false;
    return !(a.out.empty() && a.fixtures.empty() && a.sheet.empty() && a.icons.empty() && a.bmp.empty());
}

// These jobs need none of the catalogue's pictures, so they stay out of run. If the icons fail,
// the BMP is not converted.
int extras(const Args& a) {
    if (!a.icons.empty() && !assetgen::write_icons(a.icons, a.icon_name)) {
        std::fprintf(stderr, "korvane-assetgen: cannot write the icons into %s\n", a.icons.c_str());
        return 1;
    }
    if (!a.bmp.empty() && !assetgen::png_from_bmp(a.bmp, a.png)) {
        std::fprintf(stderr, "korvane-assetgen: cannot turn %s into %s\n", a.bmp.c_str(), a.png.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (!parse(argc, argv, a)) return usage();
    int rc = 0;
    // Called just for the options that need it, since run draws the whole catalogue even when
    // asked for fixtures alone. The jobs in extras follow if it succeeded.
    if (!a.out.empty() || !a.fixtures.empty() || !a.sheet.empty()) rc = run(a.out, a.fixtures, a.sheet);
    if (rc == 0) rc = extras(a);
    // Free the font caches so a leak checker sees a clean exit.
    cairo_debug_reset_static_data();
    // Comes after cairo's reset, because cairo's font caches can still hold fontconfig objects.
    // The canvases are gone by now, as run owned them.
    FcFini();
    return rc;
}
