// Fonts: faces found through fontconfig, opened with FreeType, glyphs rendered once
// and kept per font. Thickness: the face's own weight is used up to the default
// thickness 6; above it the outlines are emboldened a little per step.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <map>
#include <string>

#include "kit/draw_queue.h"
#include "kit/font.h"
#include "kit/render_font.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig's initialisation keeps a few hundred bytes for the life of the process;
// the leak checker would report them at exit in every program that draws text. So does
// D-Bus, which SDL's video start-up opens, in every program that opens a window.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
#endif

namespace kit {

namespace render {

namespace {

FT_Library g_ft = nullptr;
std::map<int, Font> g_fonts;
int g_next_font = 1;

bool has_japanese(FcPattern* p) {
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch || !cs) return false;
    return FcCharSetHasChar(cs, 0x3042) && FcCharSetHasChar(cs, 0x6F22);
}

// The best match for the pattern, or null.
FcPattern* match(FcPattern* pat) {
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult r;
    FcPattern* m = FcFontMatch(nullptr, pat, &r);
    FcPatternDestroy(pat);
    return m;
}

// The font file for a face; a face without Japanese glyphs gives way to a Japanese one,
// since the game's texts are Japanese as well as ASCII.
bool find_face_file(const char* face, std::string& file, int& index) {
    if (!FcInit()) return false;
    FcPattern* pat = FcPatternCreate();
    if (face && *face) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
    FcPattern* m = match(pat);
    if (!m || !has_japanese(m)) {
        if (m) FcPatternDestroy(m);
        FcPattern* ja = FcPatternCreate();
        FcLangSet* ls = FcLangSetCreate();
        FcLangSetAdd(ls, reinterpret_cast<const FcChar8*>("ja"));
        FcPatternAddLangSet(ja, FC_LANG, ls);
        FcLangSetDestroy(ls);
        m = match(ja);
    }
    if (!m) return false;
    FcChar8* f = nullptr;
    bool ok = FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch && f;
    if (ok) file = reinterpret_cast<const char*>(f);
    index = 0;
    FcPatternGetInteger(m, FC_INDEX, 0, &index);
    FcPatternDestroy(m);
    return ok;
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
            g.cover[y * g.w + x] = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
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
    if (FT_New_Face(render::g_ft, file.c_str(), index, &f) != 0) return -1;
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
