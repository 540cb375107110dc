// Draws a recording of kit drawing calls through SDL2's surface blitter, given what
// the kit keeps: run-length (RLE) surfaces made ahead of time for every (picture,
// turn or mirror, drawn size, tint, blend strength) the calls use, tinted and faded
// into their pixels, so that SDL blits each as a plain RLE picture as the kit draws
// its kept copies; text from RLE glyph surfaces made once per font, code point,
// colour and strength. The one file outside the kit's SDL backend that includes
// SDL: it measures the kit's own renderer against SDL's blitter.
#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <tuple>
#include <vector>

#include "kit/draw/draw_log.h"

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
    // A picture as drawn: turned (0 plain, 1 mirrored, 2 half turn, 3 upside down),
    // sampled to w x h at pixel centres, tinted and faded as the call draws it.
    SDL_Surface* picture(const kit::DrawOp& op, int turn, int w, int h);
    SDL_Surface* glyph(int font, char32_t cp, uint32_t colour, bool edge, int strength);
    SDL_Surface* solid(uint32_t colour);
    void image(const kit::DrawOp& op, int x, int y, int turn);
    void stretched(const kit::DrawOp& op);
    void fill(const kit::DrawOp& op, int x1, int y1, int x2, int y2);
    void text(const kit::DrawOp& op);

    SDL_Surface* screen_;
    std::map<std::tuple<int, int, int, int, uint32_t, int>, SDL_Surface*> pictures_;
    std::map<std::tuple<int, char32_t, uint32_t, bool, int>, SDL_Surface*> glyphs_;
    std::map<uint32_t, SDL_Surface*> solids_;
};

}  // namespace bench
