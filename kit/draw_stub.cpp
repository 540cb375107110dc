// Placeholder until the software renderer lands: every operation does nothing.
#include "kit/draw.h"
#include "kit/draw_log.h"
#include "kit/font.h"

#include <cstring>
#include <vector>

namespace kit {
namespace { std::vector<uint32_t> g_screen(SCREEN_W * SCREEN_H); }
// Packs 0x00RRGGBB from the low 8 bits of each part: colour(255, 128, 0) gives 0xFF8000, and a red
// of 256 wraps to 0.
Colour colour(int r, int g, int b) { return (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) | uint32_t(b & 255); }
int load_image(const char*) { return -1; }
// Fills the count slots with -1, so a caller that reads out after the failure finds no
// uninitialised handles.
int load_image_cells(const char*, int count, int, int, int, int, int* out) { for (int i = 0; i < count; ++i) out[i] = -1; return -1; }
int derive_image(int, int, int, int, int) { return -1; }
// Both sizes are written although the result is false, so w and h must not be null.
bool image_size(int, int* w, int* h) { *w = 0; *h = 0; return false; }
void delete_image(int) {}
void draw_image(int, int, int, bool) {}
void draw_image_stretched(int, int, int, int, int, bool) {}
void draw_image_mirrored(int, int, int, bool) {}
void draw_image_rotated(int, int, double, double, int, bool, bool) {}
void draw_box(int, int, int, int, Colour, bool) {}
void set_blend(int, int) {}
void set_tint(int, int, int) {}
void set_clip(int, int, int, int) {}
void reset_draw_state() {}
// The vector counts pixels of 4 bytes, hence the factor in the byte count.
int clear_screen() { std::memset(g_screen.data(), 0, g_screen.size() * 4); return 0; }
const uint32_t* screen_pixels() { return g_screen.data(); }
// Rows lie one after another, so x = 3, y = 2 is element 2 * SCREEN_W + 3; both must lie on the
// screen.
uint32_t screen_pixel(int x, int y) { return g_screen[y * SCREEN_W + x]; }
int save_screenshot(const char*, int, int, int, int) { return -1; }
void draw_debug_overlay() {}
void release_all_images() {}
int create_font(const char*, int, int, int) { return -1; }
int string_width(std::string_view, int) { return 0; }
void draw_string(int, int, std::string_view, Colour, int, Colour) {}
void delete_font(int) {}
void release_all_fonts() {}
void draw_log_start() {}
void draw_log_stop() {}
std::vector<DrawOp> draw_log_take() { return {}; }
}  // namespace kit
namespace kit { bool image_pixel(int, int, int, uint32_t*) { return false; } }
