#include "kit/draw/screen_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit {

namespace {

constexpr uint32_t OPAQUE = 0xFF000000u;

// a + (b - a) * w / 256 on each channel of two 0x00RRGGBB pixels.
uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
    uint32_t rb = ((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8;
    uint32_t g = ((a & 0x00FF00u) * (256 - w) + (b & 0x00FF00u) * w) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

// The frame's own pixels, opaque: a store loop of its own, as at -O2 the plain loop
// goes one pixel at a time.
void copy_opaque(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(int(OPAQUE));
    for (; i + 4 <= n; i += 4) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(v, opaque));
    }
#endif
    for (; i < n; ++i) dst[i] = src[i] | OPAQUE;
}

}  // namespace

// Window pixel i samples the frame at its centre, (i + 0.5) * in / out, in 1/256ths.
void ScreenScale::Axis::make(int out, int in, bool smooth) {
    first.assign(size_t(out), 0);
    weight.assign(size_t(out), 0);
    for (int i = 0; i < out; ++i) {
        int64_t centre = (int64_t(2 * i + 1) * in * 256) / (int64_t(2) * out);
        if (!smooth) {
            first[size_t(i)] = std::min(in - 1, int(centre >> 8));
            continue;
        }
        int64_t f = std::clamp<int64_t>(centre - 128, 0, int64_t(in - 1) * 256);
        int at = std::min(in - 2, int(f >> 8));
        first[size_t(i)] = std::max(0, at);
        weight[size_t(i)] = int(f - int64_t(first[size_t(i)]) * 256);
    }
}

int ScreenScale::Axis::lower(int src) const {
    return int(std::lower_bound(first.begin(), first.end(), src) - first.begin());
}

void ScreenScale::resize(int window_w, int window_h, int frame_w, int frame_h, bool smooth) {
    frame_w_ = frame_w;
    frame_h_ = frame_h;
    // The largest picture of the frame's shape that fits, centred.
    int w = window_w, h = int(int64_t(window_w) * frame_h / frame_w);
    if (h > window_h) {
        h = window_h;
        w = int(int64_t(window_h) * frame_w / frame_h);
    }
    picture_ = {(window_w - w) / 2, (window_h - h) / 2, w, h};
    same_size_ = w == frame_w && h == frame_h;
    smooth_ = smooth && !same_size_;  // at the frame's own size both ways copy it
    x_.make(w, frame_w, smooth_);
    y_.make(h, frame_h, smooth_);
}

ScreenRect ScreenScale::window_rect(const ScreenRect& r) const {
    // A linear window pixel also reads the frame pixel after its first one.
    int reach = smooth_ ? 1 : 0;
    int x0 = x_.lower(r.x - reach), x1 = x_.lower(r.x + r.w);
    int y0 = y_.lower(r.y - reach), y1 = y_.lower(r.y + r.h);
    return {picture_.x + x0, picture_.y + y0, x1 - x0, y1 - y0};
}

void ScreenScale::scale_linear_row(const uint32_t* r0, const uint32_t* r1, int wy, const ScreenRect& out,
                                   uint32_t* d) const {
    for (int i = 0; i < out.w; ++i) {
        size_t dx = size_t(out.x - picture_.x + i);
        int sx = x_.first[dx];
        uint32_t wx = uint32_t(x_.weight[dx]);
        uint32_t top = mix(r0[sx], r0[sx + 1], wx), bottom = mix(r1[sx], r1[sx + 1], wx);
        d[i] = mix(top, bottom, uint32_t(wy)) | OPAQUE;
    }
}

void ScreenScale::scale(const uint32_t* frame, const ScreenRect& out, uint32_t* dst, int dst_pitch_px) const {
    for (int j = 0; j < out.h; ++j) {
        size_t dy = size_t(out.y - picture_.y + j);
        uint32_t* d = dst + ptrdiff_t(j) * dst_pitch_px;
        const uint32_t* row = frame + ptrdiff_t(y_.first[dy]) * frame_w_;
        if (same_size_) {
            copy_opaque(d, row + (out.x - picture_.x), out.w);
        } else if (smooth_) {
            scale_linear_row(row, row + frame_w_, y_.weight[dy], out, d);
        } else {
            for (int i = 0; i < out.w; ++i) d[i] = row[x_.first[size_t(out.x - picture_.x + i)]] | OPAQUE;
        }
    }
}

}  // namespace kit
