// Fonts: faces found by find_face_file, opened with FreeType, glyphs rendered once
// and kept per font. Thickness: the face's own weight is used up to the default
// thickness 6; above it the outlines are emboldened a little per step.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <map>
#include <string>
#include <vector>

#include "kit/draw/draw_queue.h"
#include "kit/draw/render_font.h"
#include "kit/font.h"
#include "kit/font/font_file.h"
#include "kit/os.h"

namespace kit {

namespace render {

namespace {

FT_Library g_ft = nullptr;
std::map<int, Font> g_fonts;
int g_next_font = 1;
// Font files read whole, kept for the life of the process (FreeType reads the faces
// from memory): FreeType's own file opening takes the Windows code page, not UTF-8,
// so a game in a folder with a Japanese name could not open its font.
std::map<std::string, std::vector<uint8_t>> g_font_files;

const std::vector<uint8_t>* font_file_bytes(const std::string& path) {
    auto it = g_font_files.find(path);
    if (it != g_font_files.end()) return &it->second;
    os::Handle h = os::open_read(path);
    if (h == os::NO_FILE) return nullptr;
    std::vector<uint8_t> bytes(os::info(h).size);
    bool ok = !bytes.empty() && os::read_at(h, 0, bytes.data(), bytes.size()) == int64_t(bytes.size());
    os::close(h);
    if (!ok) return nullptr;
    return &g_font_files.emplace(path, std::move(bytes)).first->second;
}

}  // namespace

Font* find_font(int handle) {
    auto it = g_fonts.find(handle);
    return it == g_fonts.end() ? nullptr : &it->second;
}

Font::~Font() {
    if (face) FT_Done_Face(static_cast<FT_Face>(face));
}

const Glyph& Font::glyph(char32_t cp) {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    Glyph& g = glyphs[cp];
    FT_Face f = static_cast<FT_Face>(face);
    FT_UInt index = FT_Get_Char_Index(f, cp);
    FT_Int32 flags = FT_LOAD_NO_BITMAP | (antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(f, index, flags) != 0) return g;
    FT_GlyphSlot slot = f->glyph;
    if (thickness > 6 && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&slot->outline, FT_Pos(size) * (thickness - 6) * 2);  // 1/32 px per size step
    g.advance = int((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.w = int(bm.width), g.h = int(bm.rows);
    g.left = slot->bitmap_left, g.top = slot->bitmap_top;
    g.cover.assign(size_t(g.w) * g.h, 0);
    for (int y = 0; y < g.h; ++y) {
        const uint8_t* row = bm.buffer + y * bm.pitch;
        for (int x = 0; x < g.w; ++x)
            g.cover[y * g.w + x] =
                bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
    }
    if (edge) make_edge(g);
    return g;
}

// The coverage grown by one pixel each way: the edge drawn under the glyph.
void make_edge(Glyph& g) {
    int ew = g.w + 2, eh = g.h + 2;
    g.edge.assign(size_t(ew) * eh, 0);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            uint8_t c = g.cover[y * g.w + x];
            if (!c) continue;
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx) {
                    uint8_t& e = g.edge[(y + dy) * ew + x + dx];
                    if (e < c) e = c;
                }
        }
}

}  // namespace render

int create_font(const char* face, int size, int thickness, int type) {
    if (type == -1) type = FONT_PLAIN;
    if (type < 0 || type > 3) return -1;
    if (size <= 0) size = 16;
    if (thickness < 0) thickness = 6;
    if (!render::g_ft && FT_Init_FreeType(&render::g_ft) != 0) return -1;
    std::string file;
    int index = 0;
    if (!render::find_face_file(face, file, index)) return -1;
    FT_Face f = nullptr;
    const std::vector<uint8_t>* bytes = render::font_file_bytes(file);
    if (!bytes || FT_New_Memory_Face(render::g_ft, bytes->data(), FT_Long(bytes->size()), index, &f) != 0) return -1;
    if (FT_Set_Pixel_Sizes(f, 0, FT_UInt(size)) != 0) {
        FT_Done_Face(f);
        return -1;
    }
    int handle = render::g_next_font++;
    render::Font& font = render::g_fonts[handle];
    font.face = f;
    font.size = size;
    font.thickness = thickness;
    font.antialias = (type & 2) != 0;
    font.edge = (type & 1) != 0;
    // Baseline from the face's ascender scaled to the size, so a size-20 font stands
    // about 20 pixels tall from its top-left.
    int64_t em = f->units_per_EM ? f->units_per_EM : 1000;
    int64_t asc = f->ascender > 0 ? f->ascender : em * 4 / 5;
    int64_t desc = f->descender < 0 ? -f->descender : 0;
    font.ascent = int((asc * size * 2 + em) / (2 * em));
    if (asc + desc > em) font.ascent = int((asc * size * 2 + (asc + desc)) / (2 * (asc + desc)));
    return handle;
}

void delete_font(int font) {
    render::flush_calls();  // waiting calls may draw with it
    render::g_fonts.erase(font);
}

void release_all_fonts() {
    render::flush_calls();
    render::g_fonts.clear();
}

}  // namespace kit
