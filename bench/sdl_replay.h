// Draws a recording of kit drawing calls through SDL2's surface blitter, as well as
// SDL can do it: run-length (RLE) surfaces for every unmodulated draw, separate
// surfaces for modulated draws (so that a change of modulation never re-encodes
// one), pictures mirrored or turned ahead of time, and text from glyph surfaces
// made once per font, code point and colour.
#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <tuple>
#include <vector>

#include "kit/draw_log.h"

namespace bench {

class SdlReplay {
public:
    SdlReplay();
    ~SdlReplay();
    SdlReplay(const SdlReplay&) = delete;
    SdlReplay& operator=(const SdlReplay&) = delete;

    // Makes every surface the calls need (not timed), then draws them.
    void prepare(const std::vector<kit::DrawOp>& ops);
    void draw(const std::vector<kit::DrawOp>& ops);
    // The screen, 0x00RRGGBB like the kit's.
    uint32_t* pixels() { return static_cast<uint32_t*>(screen_->pixels); }
    // False for a call SDL has no counterpart for (a turn other than a half turn).
    static bool supported(const kit::DrawOp& op);

private:
    // A picture as drawn: 0 plain, 1 mirrored, 2 half turn; RLE or not.
    SDL_Surface* picture(int handle, int turn, bool rle);
    SDL_Surface* glyph(int font, char32_t cp, uint32_t colour, bool edge);
    SDL_Surface* solid(uint32_t colour);
    void image(const kit::DrawOp& op, int x, int y, int turn);
    void stretched(const kit::DrawOp& op);
    void fill(const kit::DrawOp& op, int x1, int y1, int x2, int y2);
    void text(const kit::DrawOp& op);

    SDL_Surface* screen_;
    std::map<std::tuple<int, int, bool>, SDL_Surface*> pictures_;
    std::map<std::tuple<int, char32_t, uint32_t, bool>, SDL_Surface*> glyphs_;
    std::map<uint32_t, SDL_Surface*> solids_;
};

}  // namespace bench
