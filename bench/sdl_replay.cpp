#include "bench/sdl_replay.h"

#include <cmath>
#include <cstring>

#include "kit/render.h"
#include "kit/render_font.h"

namespace bench {

namespace {

bool modulated(const kit::DrawOp& op) {
    return (op.blend_mode == kit::BLEND_ALPHA && op.blend_value < 255) || (op.tint_r & op.tint_g & op.tint_b) != 255;
}

int strength(const kit::DrawOp& op) {
    return op.blend_mode == kit::BLEND_ALPHA ? std::max(0, std::min(255, op.blend_value)) : 255;
}

void set_mods(SDL_Surface* s, const kit::DrawOp& op) {
    SDL_SetSurfaceAlphaMod(s, Uint8(strength(op)));
    SDL_SetSurfaceColorMod(s, Uint8(op.tint_r), Uint8(op.tint_g), Uint8(op.tint_b));
}

SDL_Surface* argb_surface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return s;
}

uint32_t* row(SDL_Surface* s, int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch); }

// The kit's half turn lands on the footprint of a plain draw at (cx - w/2, cy - h/2).
bool half_turn(const kit::DrawOp& op) { return std::abs(op.angle - 3.14159265358979) < 1e-9 && op.scale == 1.0; }
bool no_turn(const kit::DrawOp& op) { return op.angle == 0.0 && op.scale == 1.0; }

}  // namespace

SdlReplay::SdlReplay() {
    screen_ = SDL_CreateRGBSurfaceWithFormat(0, kit::SCREEN_W, kit::SCREEN_H, 32, SDL_PIXELFORMAT_RGB888);
}

SdlReplay::~SdlReplay() {
    for (auto& [k, s] : pictures_) SDL_FreeSurface(s);
    for (auto& [k, s] : glyphs_) SDL_FreeSurface(s);
    for (auto& [k, s] : solids_) SDL_FreeSurface(s);
    SDL_FreeSurface(screen_);
}

bool SdlReplay::supported(const kit::DrawOp& op) {
    return op.op != "rotated" || no_turn(op) || half_turn(op);
}

SDL_Surface* SdlReplay::picture(int handle, int turn, bool rle) {
    auto key = std::make_tuple(handle, turn, rle);
    auto it = pictures_.find(key);
    if (it != pictures_.end()) return it->second;
    int w = 0, h = 0;
    if (!kit::image_size(handle, &w, &h)) return pictures_[key] = nullptr;
    SDL_Surface* s = argb_surface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = turn == 0 ? x : w - 1 - x, sy = turn == 2 ? h - 1 - y : y;
            kit::image_pixel(handle, sx, sy, &row(s, y)[x]);
        }
    if (rle) SDL_SetSurfaceRLE(s, 1);
    return pictures_[key] = s;
}

SDL_Surface* SdlReplay::glyph(int font, char32_t cp, uint32_t colour, bool edge) {
    auto key = std::make_tuple(font, cp, colour, edge);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    const kit::render::Glyph& g = kit::render::find_font(font)->glyph(cp);
    int w = edge ? g.w + 2 : g.w, h = edge ? g.h + 2 : g.h;
    const std::vector<uint8_t>& cover = edge ? g.edge : g.cover;
    if (cover.empty()) return glyphs_[key] = nullptr;
    SDL_Surface* s = argb_surface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) row(s, y)[x] = uint32_t(cover[size_t(y) * w + x]) << 24 | (colour & 0xFFFFFF);
    SDL_SetSurfaceRLE(s, 1);
    return glyphs_[key] = s;
}

SDL_Surface* SdlReplay::solid(uint32_t colour) {
    auto it = solids_.find(colour);
    if (it != solids_.end()) return it->second;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kit::SCREEN_W, kit::SCREEN_H, 32, SDL_PIXELFORMAT_RGB888);
    SDL_FillRect(s, nullptr, colour & 0xFFFFFF);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return solids_[colour] = s;
}

void SdlReplay::image(const kit::DrawOp& op, int x, int y, int turn) {
    bool mod = modulated(op);
    SDL_Surface* s = picture(op.handle, turn, !mod);
    if (!s) return;
    if (mod) set_mods(s, op);
    SDL_Rect r{x, y, s->w, s->h};
    SDL_BlitSurface(s, nullptr, screen_, &r);
}

void SdlReplay::stretched(const kit::DrawOp& op) {
    SDL_Surface* s = picture(op.handle, 0, false);
    if (!s) return;
    set_mods(s, op);
    SDL_Rect r{std::min(op.x1, op.x2), std::min(op.y1, op.y2), std::abs(op.x2 - op.x1), std::abs(op.y2 - op.y1)};
    SDL_BlitScaled(s, nullptr, screen_, &r);
}

void SdlReplay::fill(const kit::DrawOp& op, int x1, int y1, int x2, int y2) {
    SDL_Rect r{x1, y1, x2 - x1, y2 - y1};
    if (r.w <= 0 || r.h <= 0) return;
    int v = strength(op);
    if (v == 255) {
        SDL_FillRect(screen_, &r, op.colour & 0xFFFFFF);
        return;
    }
    SDL_Surface* s = solid(op.colour);
    SDL_SetSurfaceAlphaMod(s, Uint8(v));
    SDL_Rect from{0, 0, r.w, r.h};
    SDL_BlitSurface(s, &from, screen_, &r);
}

void SdlReplay::text(const kit::DrawOp& op) {
    kit::render::Font* f = kit::render::find_font(op.handle);
    if (!f) return;
    std::string_view t = op.text;
    for (int pass = f->edge ? 0 : 1; pass < 2; ++pass) {
        bool edge = pass == 0;
        uint32_t colour = edge ? op.edge : op.colour;
        int pen = op.x1, base = op.y1 + f->ascent;
        for (size_t i = 0; i < t.size();) {
            char32_t cp = kit::render::next_code_point(t, i);
            if (cp == U'\n') {
                pen = op.x1, base += f->size;
                continue;
            }
            const kit::render::Glyph& g = f->glyph(cp);
            if (SDL_Surface* s = glyph(op.handle, cp, colour, edge)) {
                if (strength(op) != 255) SDL_SetSurfaceAlphaMod(s, Uint8(strength(op)));
                SDL_Rect r{pen + g.left - (edge ? 1 : 0), base - g.top - (edge ? 1 : 0), s->w, s->h};
                SDL_BlitSurface(s, nullptr, screen_, &r);
            }
            pen += g.advance;
        }
    }
}

void SdlReplay::prepare(const std::vector<kit::DrawOp>& ops) { draw(ops); }

void SdlReplay::draw(const std::vector<kit::DrawOp>& ops) {
    for (const kit::DrawOp& op : ops) {
        SDL_Rect clip{op.clip_x1, op.clip_y1, op.clip_x2 - op.clip_x1, op.clip_y2 - op.clip_y1};
        SDL_SetClipRect(screen_, &clip);
        int w = 0, h = 0;
        kit::image_size(op.handle, &w, &h);
        if (op.op == "image") {
            image(op, op.x1, op.y1, 0);
        } else if (op.op == "mirrored") {
            image(op, op.x1, op.y1, 1);
        } else if (op.op == "rotated" && supported(op)) {
            image(op, op.x1 - w / 2, op.y1 - h / 2, half_turn(op) ? 2 : 0);
        } else if (op.op == "stretched") {
            stretched(op);
        } else if (op.op == "fill") {
            fill(op, op.x1, op.y1, op.x2, op.y2);
        } else if (op.op == "box") {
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
