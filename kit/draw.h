// Drawing: pictures (PNG through the file layer) and 2D drawing into the 800 x 600
// back buffer, by the kit's own software renderer (kit/draw/). Every build draws
// the same pixels: the row kernels (plain, SSE2, AVX2, WebAssembly SIMD) give one
// result, so screenshots compare byte for byte across Linux, Windows and the
// browser. Handles are ints; -1 means "not loaded" and every operation ignores it.
// A picture over kit/limits.h's size is refused like a missing one.
#pragma once

#include <cstdint>

namespace kit {

constexpr int SCREEN_W = 800;
constexpr int SCREEN_H = 600;

using Colour = uint32_t;  // 0x00RRGGBB

Colour colour(int r, int g, int b);

// Loading goes through the file layer (so archives work). -1 on any failure.
int load_image(const char* path);
// Cuts a sheet into count cells of w x h, left to right then top to bottom, writing
// one handle per cell into out. Returns 0, or -1 (and every out entry -1) on failure.
int load_image_cells(const char* path, int count, int across, int down, int w, int h, int* out);
// A handle to a rectangle of src that shares its pixels. -1 on failure.
int derive_image(int x, int y, int w, int h, int src);
// Width and height of a picture; false (and 0, 0) for a bad handle.
bool image_size(int handle, int* w, int* h);
void delete_image(int handle);
// For tests and tools: a picture's pixel as 0xAARRGGBB; false outside it or for a bad handle.
bool image_pixel(int handle, int x, int y, uint32_t* argb);

// Drawing. trans: honour the picture's alpha (always 1 in the game).
void draw_image(int x, int y, int handle, bool trans = true);
void draw_image_stretched(int x1, int y1, int x2, int y2, int handle, bool trans = true);
void draw_image_mirrored(int x, int y, int handle, bool trans = true);
void draw_image_rotated(int cx, int cy, double scale, double angle, int handle, bool trans = true, bool mirror = false);
// Right and bottom edges excluded: (103, y1)-(697, y2) is 594 pixels wide.
void draw_box(int x1, int y1, int x2, int y2, Colour c, bool filled);

enum BlendMode { BLEND_NONE = 0, BLEND_ALPHA = 1 };
void set_blend(int mode, int value);
void set_tint(int r, int g, int b);             // multiplies later image draws
void set_clip(int x1, int y1, int x2, int y2);  // right and bottom edges excluded
void reset_draw_state();                        // blend none, tint white, clip full screen

// The back buffer. Drawing calls wait until the screen is read, shown or cleared again,
// and are then drawn together in order (kit/draw/draw_queue.h); finish_drawing draws them now.
void clear_screen();
void finish_drawing();
const uint32_t* screen_pixels();  // SCREEN_W * SCREEN_H pixels, 0x00RRGGBB
uint32_t screen_pixel(int x, int y);
// Writes a rectangle of the back buffer as a 24-bit BMP, replacing the file. 0 or -1.
int save_screenshot(const char* file, int x1, int y1, int x2, int y2);
// Draws the debug line's last lines over the back buffer (the last thing a drawn frame draws).
void draw_debug_overlay();

// Whether this run makes pixels. Off (a headless run nobody watches), the frame loop
// draws only the frames it keeps as screenshots; the kit draws whatever it is asked to.
void set_pixel_work(bool on);
bool pixel_work();

// Frees every picture (kit shutdown, tests).
void release_all_images();

}  // namespace kit
