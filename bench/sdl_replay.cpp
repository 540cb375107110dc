// SDL outside the kit's SDL backend, on purpose: this benchmark measures the
// kit's renderer against SDL's own blitter (bench/sdl_replay.h).
#include "bench/sdl_replay.h"

#include <cmath>
#include <cstring>

#include "kit/draw/render.h"
#include "kit/draw/render_font.h"

namespace bench {

namespace {

// The blend value counts only in alpha mode, clamped to 0..255; every other mode draws at full
// strength.
int strength(const kit::DrawOp& op) {
    return op.blend_mode == kit::BLEND_ALPHA ? std::max(0, std::min(255, op.blend_value)) : 255;
}

// A picture pixel tinted and faded as the kit draws it.
uint32_t modulate(uint32_t p, const kit::DrawOp& op) {
    using kit::render::div255;
    // Strength scales the alpha alone and the tint scales the colour channels alone, so fading
    // leaves the stored colour as it was.
    uint32_t a = div255((p >> 24) * uint32_t(strength(op)));
    uint32_t r = div255(((p >> 16) & 255) * uint32_t(op.tint_r)), g = div255(((p >> 8) & 255) * uint32_t(op.tint_g));
    uint32_t b = div255((p & 255) * uint32_t(op.tint_b));
    return a << 24 | r << 16 | g << 8 | b;
}

// Maps the centre of drawn pixel i of n onto a source side, in whole numbers. Drawing 4 source
// pixels at 2 gives 1 and 3; equal sizes give i itself. For i below n the result stays below side,
// and the 64-bit product cannot overflow.
int sample_at(int i, int n, int side) { return int((2 * int64_t(i) + 1) * side / (2 * int64_t(n))); }

// Sides are raised to at least 1, so an empty size still gives a surface. Blend mode makes blits
// use the alpha in each pixel.
SDL_Surface* argb_surface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return s;
}

// The pitch is in bytes and may exceed w * 4, hence the step in bytes before the cast.
uint32_t* row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

// The kit's half turn lands on the footprint of a plain draw at (cx - w/2, cy - h/2).
bool half_turn(const kit::DrawOp& op) { return std::abs(op.angle - 3.14159265358979) < 1e-9 && op.scale == 1.0; }
bool no_turn(const kit::DrawOp& op) { return op.angle == 0.0 && op.scale == 1.0; }

}  // namespace

SdlReplay::SdlReplay() {
    screen_ = SDL_CreateRGBSurfaceWithFormat(0, kit::SCREEN_W, kit::SCREEN_H, 32, SDL_PIXELFORMAT_RGB888);
}

// The maps own their surfaces. Entries may be null where nothing could be drawn, which
// SDL_FreeSurface accepts.
SdlReplay::~SdlReplay() {
    for (auto& [k, s] : pictures_) SDL_FreeSurface(s);
    for (auto& [k, s] : glyphs_) SDL_FreeSurface(s);
    for (auto& [k, s] : solids_) SDL_FreeSurface(s);
    SDL_FreeSurface(screen_);
}

bool SdlReplay::supported(const kit::DrawOp& op) { return op.op != "rotated" || no_turn(op) || half_turn(op); }

SDL_Surface* SdlReplay::picture(const kit::DrawOp& op, int turn, int w, int h) {
    uint32_t tint = uint32_t(op.tint_r) << 16 | uint32_t(op.tint_g) << 8 | uint32_t(op.tint_b);
    // Everything that changes the finished pixels has to be in this key, strength included, or a
    // call would get a copy made for another.
    auto key = std::make_tuple(op.handle, turn, w, h, tint, strength(op));
    auto it = pictures_.find(key);
    if (it != pictures_.end()) return it->second;
    int pw = 0, ph = 0;
    // A failure is kept as null too, so later calls with the same key return at once.
    if (!kit::image_size(op.handle, &pw, &ph) || w <= 0 || h <= 0) return pictures_[key] = nullptr;
    SDL_Surface* s = argb_surface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = sample_at(x, w, pw), sy = sample_at(y, h, ph);
            // Turn 2 passes both tests, and flipping both axes is the half turn. The flip is made
            // on source coordinates after sampling.
            if (turn == 1 || turn == 2) sx = pw - 1 - sx;
            if (turn == 2 || turn == 3) sy = ph - 1 - sy;
            uint32_t p = 0;
            kit::image_pixel(op.handle, sx, sy, &p);
            row(s, y)[x] = modulate(p, op);
        }
    // Set only once the pixels are written: an RLE surface must be locked before its pixels are
    // touched.
    SDL_SetSurfaceRLE(s, 1);
    return pictures_[key] = s;
}

// The font must exist, as the lookup is not checked here; text() returns early when it does not.
// Gives null for a glyph with no coverage.
SDL_Surface* SdlReplay::glyph(int font, char32_t cp, uint32_t colour, bool edge, int strength) {
    auto key = std::make_tuple(font, cp, colour, edge, strength);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    const kit::render::Glyph& g = kit::render::find_font(font)->glyph(cp);
    // The edge picture reaches one pixel further on each side, so it is two wider and two higher.
    int w = edge ? g.w + 2 : g.w, h = edge ? g.h + 2 : g.h;
    const std::vector<uint8_t>& cover = edge ? g.edge : g.cover;
    if (cover.empty()) return glyphs_[key] = nullptr;
    SDL_Surface* s = argb_surface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            row(s, y)[x] = kit::render::div255(uint32_t(cover[size_t(y) * w + x]) * uint32_t(strength)) << 24 |
                           (colour & 0xFFFFFF);
    SDL_SetSurfaceRLE(s, 1);
    return glyphs_[key] = s;
}

// One screen-sized surface per colour, from which fill() cuts the size it needs. Strength is not
// in the key because it is applied as alpha modulation at the blit.
SDL_Surface* SdlReplay::solid(uint32_t colour) {
    auto it = solids_.find(colour);
    if (it != solids_.end()) return it->second;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kit::SCREEN_W, kit::SCREEN_H, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(s, nullptr, colour & 0xFFFFFF);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return solids_[colour] = s;
}

void SdlReplay::image(const kit::DrawOp& op, int x, int y, int turn) {
    int w = 0, h = 0;
    kit::image_size(op.handle, &w, &h);
    SDL_Surface* s = picture(op, turn, w, h);
    if (!s) return;
    SDL_Rect r{x, y, s->w, s->h};
    SDL_BlitSurface(s, nullptr, screen_, &r);
}

// Stretched as the kit keeps it: a copy at the drawn size, flipped when the corners are.
void SdlReplay::stretched(const kit::DrawOp& op) {
    // Corners given in reverse mean a flip: x1 = 100, x2 = 40 with y in order is turn 1, drawn 60
    // wide from x = 40.
    bool flip_x = op.x2 < op.x1, flip_y = op.y2 < op.y1;
    int turn = flip_x ? (flip_y ? 2 : 1) : (flip_y ? 3 : 0);
    SDL_Surface* s = picture(op, turn, std::abs(op.x2 - op.x1), std::abs(op.y2 - op.y1));
    if (!s) return;
    SDL_Rect r{std::min(op.x1, op.x2), std::min(op.y1, op.y2), s->w, s->h};
    SDL_BlitSurface(s, nullptr, screen_, &r);
}

void SdlReplay::fill(const kit::DrawOp& op, int x1, int y1, int x2, int y2) {
    SDL_Rect r{x1, y1, x2 - x1, y2 - y1};
    // x2 and y2 are exclusive, so equal or reversed corners draw nothing.
    if (r.w <= 0 || r.h <= 0) return;
    int v = strength(op);
    if (v == 255) {
        SDL_FillRect(screen_, &r, op.colour & 0xFFFFFF);
        return;
    }
    SDL_Surface* s = solid(op.colour);
    // The surface is shared by fills of this colour at any strength, so the modulation is set anew
    // before each blit.
    SDL_SetSurfaceAlphaMod(s, Uint8(v));
    SDL_Rect from{0, 0, r.w, r.h};
    SDL_BlitSurface(s, &from, screen_, &r);
}

void SdlReplay::text(const kit::DrawOp& op) {
    kit::render::Font* f = kit::render::find_font(op.handle);
    if (!f) return;
    std::string_view t = op.text;
    // The edges of the whole text go down before the letters, so that no edge covers a
    // neighbouring letter. A font without an edge starts at the second pass.
    for (int pass = f->edge ? 0 : 1; pass < 2; ++pass) {
        bool edge = pass == 0;
        uint32_t colour = edge ? op.edge : op.colour;
        int pen = op.x1, base = op.y1 + f->ascent;
        for (size_t i = 0; i < t.size();) {
            // Moves i past the code point it reads, which is why the loop has no step of its own.
            char32_t cp = kit::render::next_code_point(t, i);
            if (cp == U'\n') {
                pen = op.x1, base += f->size;
                continue;
            }
            const kit::render::Glyph& g = f->glyph(cp);
            if (SDL_Surface* s = glyph(op.handle, cp, colour, edge, strength(op))) {
                // The edge picture starts one pixel further left and up, which centres its larger
                // size on the letter.
                SDL_Rect r{pen + g.left - (edge ? 1 : 0), base - g.top - (edge ? 1 : 0), s->w, s->h};
                SDL_BlitSurface(s, nullptr, screen_, &r);
            }
            // Advances even when there was no surface to draw, so blank glyphs still take their
            // room.
            pen += g.advance;
        }
    }
}

// Drawing once fills the caches, and the first blit also makes SDL encode the RLE surfaces, so a
// later draw of the same calls pays for neither.
void SdlReplay::prepare(const std::vector<kit::DrawOp>& ops) { draw(ops); }

void SdlReplay::draw(const std::vector<kit::DrawOp>& ops) {
    for (const kit::DrawOp& op : ops) {
        // The clip's far corner is exclusive. It is set for each call, so none inherits the one
        // before.
        SDL_Rect clip{op.clip_x1, op.clip_y1, op.clip_x2 - op.clip_x1, op.clip_y2 - op.clip_y1};
        SDL_SetClipRect(screen_, &clip);
        int w = 0, h = 0;
        kit::image_size(op.handle, &w, &h);
        if (op.op == "image") {
            image(op, op.x1, op.y1, 0);
        } else if (op.op == "mirrored") {
            image(op, op.x1, op.y1, 1);
        } else if (op.op == "rotated" && supported(op)) {
            // x1, y1 is the centre here, with halves rounded down: a picture 5 wide centred at 100
            // starts at 98. An unsupported turn matches no branch and is skipped.
            image(op, op.x1 - w / 2, op.y1 - h / 2, half_turn(op) ? 2 : 0);
        } else if (op.op == "stretched") {
            stretched(op);
        } else if (op.op == "fill") {
            fill(op, op.x1, op.y1, op.x2, op.y2);
        } else if (op.op == "box") {
            // The sides leave out the top and bottom rows, so a faded box does not blend its
            // corners twice. From (0, 0) to (10, 6) the rows are y = 0 and y = 5, and the sides
            // cover y = 1 to 4.
            fill(op, op.x1, op.y1, op.x2, op.y1 + 1);
            fill(op, op.x1, op.y2 - 1, op.x2, op.y2);
            fill(op, op.x1, op.y1 + 1, op.x1 + 1, op.y2 - 1);
            fill(op, op.x2 - 1, op.y1 + 1, op.x2, op.y2 - 1);
        } else if (op.op == "string") {
            text(op);
        }
    }
    SDL_SetClipRect(screen_, nullptr);
}

}  // namespace bench
