// A synthetic game frame drawn by the kit: full-screen back, 15 pictures, three reels
// of five symbols in four blended copies each clipped to its window, 49 tinted
// lamps, ten strings. Pictures shaped like the game's, made in code.
#include "bench/synthetic_frame.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/draw.h"
#include "kit/font.h"
#include "kit/os.h"

namespace bench {

namespace {

struct Picture {
    int w, h;
    std::vector<uint32_t> px;  // 0xAARRGGBB
};

// Pictures shaped like the game's: opaque bodies, soft edges, transparent holes.
Picture make_picture(int w, int h, uint32_t rgb, int kind) {
    // The size is multiplied as size_t, so a large picture cannot overflow int; rows follow each
    // other with no padding.
    Picture p{w, h, std::vector<uint32_t>(size_t(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int a = 255;
            // Taken at the pixel's centre and scaled by each side, so r = 0.5 is an ellipse
            // touching all four edges, whatever the picture's shape.
            double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            double r = std::sqrt(dx * dx + dy * dy);
            // On the rim alpha falls evenly from r = 0.44 to r = 0.5: r = 0.47 gives 0.03 / 0.06 *
            // 255, cut to 127. A kind without a branch here, such as 0, stays opaque.
            if (kind == 1)  // a round symbol or lamp with a soft rim
                a = r > 0.5 ? 0 : r > 0.44 ? int((0.5 - r) / 0.06 * 255) : 255;
            else if (kind == 2)  // a frame: opaque border, clear middle
                a = (x < 20 || x >= w - 20 || y < 20 || y >= h - 20) ? 255 : 0;
            else if (kind == 3)  // a blind: shading from the edges
                a = int(std::abs(dy) * 2 * 220);
            else if (kind == 4)  // the back: holes for the reel windows and lamp columns
                a = ((y >= 172 && y < 466 &&
                      ((x >= 121 && x < 298) || (x >= 313 && x < 490) || (x >= 505 && x < 682))) ||
                     x < 20 || x >= 780 || (y >= 10 && y < 60))
                        ? 0
                        : 255;
            // Changes only the low five bits of blue, so a body is not one flat colour: at x = 1,
            // y = 0 the back's 0x48 becomes 0x4F.
            uint32_t c = rgb ^ uint32_t((x * 7 + y * 13) & 0x1F);
            p.px[size_t(y) * w + x] = uint32_t(a) << 24 | (c & 0xFFFFFF);
        }
    return p;
}

// One table entry, with x, y as its top left corner. synthetic_frame picks entries by their
// number, so inserting or moving one changes what is drawn at each step.
struct Item {
    const char* name;
    int w, h;
    uint32_t rgb;
    int kind;
    int x, y, blend;  // blend 0: none
};

// The 15 pictures of a frame besides the reels and lamps.
const Item kItems[] = {
    {"light", 760, 280, 0x806040, 0, 20, 10, 0},      {"back", 800, 600, 0x303048, 4, 0, 0, 0},
    {"sidelamp", 20, 600, 0xFFFFFF, 3, 0, 0, 100},    {"sidelamp_r", 20, 600, 0xFFFFFF, 3, 780, 0, 100},
    {"line", 756, 40, 0xFF2020, 3, 22, 299, 150},     {"title", 300, 80, 0xFFD040, 1, 20, 20, 200},
    {"wild_w", 80, 80, 0xFFFFFF, 1, 130, 20, 150},    {"frame", 800, 600, 0x202020, 2, 0, 0, 0},
    {"line_line", 560, 20, 0xFF0000, 3, 119, 309, 0}, {"blind1", 177, 294, 0x000000, 3, 121, 172, 0},
    {"blind2", 177, 294, 0x000000, 3, 313, 172, 0},   {"blind3", 177, 294, 0x000000, 3, 505, 172, 0},
    {"digit1", 40, 50, 0xFF4040, 1, 219, 545, 0},     {"digit2", 40, 50, 0xFF4040, 1, 259, 545, 0},
    {"digit3", 40, 50, 0xFF4040, 1, 725, 546, 0},
};
constexpr int N_ITEMS = sizeof kItems / sizeof kItems[0];
// Left edges of the reel windows. The same numbers stand in the back's holes (kind 4) and in the
// blinds' entries, so the three must change together.
const int kReelX[3] = {121, 313, 505};

// Holds items in the order of kItems, so one index serves the table, the pictures and the kit's
// handles.
struct Scene {
    std::vector<Picture> items;
    Picture symbol = make_picture(177, 121, 0xE0E0E0, 1);
    Picture lamp = make_picture(24, 24, 0xFFFFFF, 1);
    Scene() {
        for (const Item& it : kItems) items.push_back(make_picture(it.w, it.h, it.rgb, it.kind));
    }
};

// Built on the first call and kept for the rest of the run.
const Scene& scene() {
    static Scene s;
    return s;
}

// Gives a lamp's centre: 0 to 19 go down the left side, 20 to 39 down the right, the rest along
// the bottom. Lamp 45 lands at 150 + 5 * 60 = 450, 590.
void lamp_position(int i, int* x, int* y) {
    *x = i < 20 ? 10 : i < 40 ? 790 : 150 + (i - 40) * 60;
    *y = i < 40 ? 30 + (i % 20) * 28 : 590;
}

// ---- the kit ----

struct KitHandles {
    int items[N_ITEMS];
    int symbol, lamp, font20, font20e, font30e;
};

// The first call writes the pictures as PNG files and loads them back through the kit; later calls
// return the same handles.
KitHandles& kit_handles() {
    static KitHandles h = [] {
        KitHandles k{};
        // The process id in the name keeps two runs at once out of each other's folder.
        std::string dir =
            std::filesystem::temp_directory_path() / ("korvane-bench-" + std::to_string(kit::os::process_id()));
        std::filesystem::create_directories(dir);
        auto load = [&](const Picture& p, const std::string& name) {
            std::string file = dir + "/" + name + ".png";
            png_image img;
            std::memset(&img, 0, sizeof img);
            img.version = PNG_IMAGE_VERSION;
            // On a little-endian machine a 0xAARRGGBB pixel lies in memory as B, G, R, A, which is
            // what this format names.
            img.width = uint32_t(p.w), img.height = uint32_t(p.h), img.format = PNG_FORMAT_BGRA;
            png_image_write_to_file(&img, file.c_str(), 0, p.px.data(), 0, nullptr);
            return kit::load_image(file.c_str());
        };
        for (int i = 0; i < N_ITEMS; ++i) k.items[i] = load(scene().items[i], kItems[i].name);
        k.symbol = load(scene().symbol, "symbol");
        k.lamp = load(scene().lamp, "lamp");
        // Only after the last load, since each one reads its file from this folder.
        std::filesystem::remove_all(dir);
        k.font20 = kit::create_font("MSゴシック", 20, 2, -1);
        k.font20e = kit::create_font("MSゴシック", 20, 4, kit::FONT_ANTIALIAS_EDGE);
        k.font30e = kit::create_font("MSゴシック", 30, 4, kit::FONT_ANTIALIAS_EDGE);
        return k;
    }();
    return h;
}

// Draws one table entry and turns blending off again, so the next plain draw does not inherit it.
// The name chooses the drawing call, which lets a frame use the rotated and mirrored ones too.
void kit_item(const KitHandles& k, int i) {
    const Item& it = kItems[i];
    kit::set_blend(it.blend ? kit::BLEND_ALPHA : kit::BLEND_NONE, it.blend);
    // This call is given the picture's middle, not its corner: wild_w at 130, 20 goes to 170, 60.
    if (std::strcmp(it.name, "wild_w") == 0)
        kit::draw_image_rotated(it.x + it.w / 2, it.y + it.h / 2, 1.0, 0.0, k.items[i]);
    else if (std::strcmp(it.name, "sidelamp_r") == 0)
        kit::draw_image_mirrored(it.x, it.y, k.items[i]);
    else
        kit::draw_image(it.x, it.y, k.items[i]);
    kit::set_blend(kit::BLEND_NONE, 0);
}

}  // namespace

// Paints from back to front, so the order of the steps decides what covers what. The first call
// also makes and loads the pictures and fonts, which a timing should leave out.
void synthetic_frame(bool strings, int frame) {
    const KitHandles& k = kit_handles();
    kit::clear_screen();
    // The light and the lamps come before the back; the side columns of lamps show through its
    // clear edges.
    kit_item(k, 0);
    for (int i = 0; i < 49; ++i) {
        int x, y;
        lamp_position(i, &x, &y);
        // Green and blue wrap at 256, which spreads the tints: lamp 7 gets 280 & 255 = 24 and 630
        // & 255 = 118.
        kit::set_tint(255, (i * 40) & 255, (i * 90) & 255);
        kit::draw_image(x - 12, y - 12, k.lamp);
    }
    // Without this the remaining pictures would take the last lamp's tint.
    kit::set_tint(255, 255, 255);
    for (int i = 1; i < 7; ++i) kit_item(k, i);
    for (int r = 0; r < 3; ++r) {
        int x = kReelX[r];
        kit::set_clip(x, 172, x + 177, 466);
        kit::draw_box(x, 172, x + 177, 466, kit::colour(150, 150, 150), true);
        // The reel's shift, 0 to 120 for a frame number from 0 up: frame 1, reel 2 gives (80 + 74)
        // % 121 = 33.
        int o = (frame * 80 + r * 37) % 121;
        for (int s = 0; s < 5; ++s)
            for (int j = 0; j < 4; ++j) {
                // The four copies grow stronger, 42, 84, 126 and 168, each 25 pixels lower than
                // the one before.
                kit::set_blend(kit::BLEND_ALPHA, 42 * (j + 1));
                // With no shift, symbol 0 starts at 355 and symbol 1 at 184. Symbols 3 and 4 end
                // above the window's top at 172 for every shift, so the clip cuts them away whole.
                kit::draw_image(x, o + 25 * j - 60 - 171 * s + 415, k.symbol);
                kit::set_blend(kit::BLEND_NONE, 0);
            }
        // The reel's own blind, entries 9 to 11, shades the symbols while the clip is still set.
        kit_item(k, 9 + r);
        kit::set_clip(0, 0, kit::SCREEN_W, kit::SCREEN_H);
    }
    // The blinds are already drawn, so 9 to 11 are passed over.
    for (int i = 7; i < N_ITEMS; ++i)
        if (i < 9 || i > 11) kit_item(k, i);
    if (!strings) return;
    const char* texts[10] = {
        "PLEASE BET", "WIN : 120  PAID : 45",      "3 COMBO!", "CHANCE TIME", "REST : 9", "統計データ", "総PLAY数",
        "PAYOUT率",   "称号ゲット!! 初めての一歩", "PAGE 1/2"};
    for (int i = 0; i < 10; ++i) {
        int f = i < 5 ? k.font20 : i < 8 ? k.font30e : k.font20e;
        // Measured in the font it is drawn with, to centre the text on x = 400: a width of 100
        // starts at 350.
        int w = kit::string_width(texts[i], f);
        kit::draw_string(400 - w / 2, 100 + 40 * i, texts[i], kit::colour(200, 255, 255), f,
                         kit::colour(100, 100, 100));
    }
}

}  // namespace bench
