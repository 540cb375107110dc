// Screenshots: a rectangle of the back buffer as a 24-bit BMP (bottom-up rows, each
// padded to four bytes), put in place as the save is (kit/file.h replace_file), so
// a failed write never leaves half a file under that name. Only a regular file
// or a new one is written (through its links); a device, a pipe or a folder at the
// name is left alone and the screenshot fails.
#include <algorithm>
#include <string>
#include <vector>

#include "kit/draw/render.h"
#include "kit/file.h"
#include "kit/os.h"

namespace kit {

namespace {

void put16(std::vector<uint8_t>& v, uint32_t x) { v.push_back(uint8_t(x)), v.push_back(uint8_t(x >> 8)); }
void put32(std::vector<uint8_t>& v, uint32_t x) { put16(v, x & 0xFFFF), put16(v, x >> 16); }

std::vector<uint8_t> encode_bmp(int x1, int y1, int w, int h) {
    uint32_t stride = (uint32_t(w) * 3 + 3) & ~3u;
    uint32_t data = stride * uint32_t(h);
    std::vector<uint8_t> v;
    v.reserve(54 + data);
    v.push_back('B'), v.push_back('M');
    put32(v, 54 + data), put32(v, 0), put32(v, 54);
    put32(v, 40), put32(v, uint32_t(w)), put32(v, uint32_t(h));
    put16(v, 1), put16(v, 24), put32(v, 0), put32(v, data);
    put32(v, 2835), put32(v, 2835), put32(v, 0), put32(v, 0);  // 72 dpi
    for (int y = y1 + h - 1; y >= y1; --y) {
        const uint32_t* row = screen_pixels() + y * SCREEN_W + x1;
        for (int i = 0; i < w; ++i) {
            uint32_t p = row[i];
            v.push_back(uint8_t(p)), v.push_back(uint8_t(p >> 8)), v.push_back(uint8_t(p >> 16));
        }
        for (uint32_t i = uint32_t(w) * 3; i < stride; ++i) v.push_back(0);
    }
    return v;
}

}  // namespace

int save_screenshot(const char* file, int x1, int y1, int x2, int y2) {
    if (!file || !*file) return -1;
    x1 = std::max(x1, 0), y1 = std::max(y1, 0);
    x2 = std::min(x2, SCREEN_W), y2 = std::min(y2, SCREEN_H);
    if (x1 >= x2 || y1 >= y2) return -1;
    std::vector<uint8_t> bytes = encode_bmp(x1, y1, x2 - x1, y2 - y1);
    std::string target = os::final_target(file);
    os::Kind kind = os::path_info(target, true).kind;
    if (kind != os::Kind::REGULAR && kind != os::Kind::MISSING) return -1;
    remove_stale_temporaries(target);  // left by a crash
    std::string error;
    if (replace_file(target, bytes.data(), bytes.size(), error) != Replaced::DONE) return -1;
    return 0;
}

}  // namespace kit
