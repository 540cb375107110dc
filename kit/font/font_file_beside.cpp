// The Windows build's font: ipag.ttf in the program's own folder, whatever face is asked
// for (fontconfig on Linux gives every face without Japanese glyphs way to the same
// file, and the game's texts are Japanese).
#include "kit/font.h"
#include "kit/font/font_file.h"
#include "kit/os.h"

namespace kit::render {

const char* const BUNDLED_FONT = "ipag.ttf";

bool find_face_file(const char*, std::string& file, int& index) {
    std::string exe = os::program_path();
    if (exe.empty()) return false;
    file = os::folder_of(exe) + "/" + BUNDLED_FONT;
    index = 0;
    return os::path_info(file, true).kind == os::Kind::REGULAR;
}

}  // namespace kit::render

const char* kit::font_files_from() { return "ipag.ttf beside the game"; }
