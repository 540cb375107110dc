// Font files through fontconfig: the face asked for when it has Japanese glyphs,
// else the best Japanese face (IPAGothic where fonts-ipafont-gothic is installed).
#include <fontconfig/fontconfig.h>

#include "kit/font.h"
#include "kit/font/font_file.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig's initialisation keeps a few hundred bytes for the life of the process;
// the leak checker would report them at exit in every program that draws text. So does
// D-Bus, which SDL's video start-up opens, in every program that opens a window.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
// Nor may it list what it suppressed: tests read a clean run's standard error as empty.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace kit::render {

namespace {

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

}  // namespace

// A face without Japanese glyphs gives way to a Japanese one, since the game's texts
// are Japanese as well as ASCII.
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

}  // namespace kit::render

const char* kit::font_files_from() { return "fontconfig"; }
