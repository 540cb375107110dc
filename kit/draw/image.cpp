// The picture store: loading, cutting into cells, derived pictures, queries.
#include "kit/draw/image.h"
#include "kit/draw/draw_queue.h"

#include <algorithm>
#include <map>

#include "kit/draw.h"
#include "kit/file.h"
#include "kit/limits.h"

namespace kit {

namespace render {

namespace {
// Handles count up and are never reused, so a stale handle stays invalid.
std::map<int, Image> g_images;
int g_next = 1;
}  // namespace

const Image* find_image(int handle) {
    auto it = g_images.find(handle);
    return it == g_images.end() ? nullptr : &it->second;
}

int add_image(Image img) {
    int h = g_next++;
    g_images.emplace(h, std::move(img));
    return h;
}

namespace {

// Runs closer than this join into one stretch: one blended stretch costs less than
// several short calls, and the pixels come out the same (a blend leaves clear pixels
// as they are and puts opaque ones down whole; the row blenders copy groups of
// opaque pixels and skip clear ones).
constexpr int MERGE_GAP = 16;

// Adds a run to the row's list, joining it to the last one across a short gap.
void add_run(Bitmap& b, size_t first, Run run) {
    if (b.runs.size() > first) {
        Run& last = b.runs.back();
        if (run.x0 - last.x1 < MERGE_GAP) {
            last.x1 = run.x1;
            last.opaque = last.soft = false;
            return;
        }
    }
    b.runs.push_back(run);
}

// Packs the runs' pixels row after row, as drawing reads them.
void pack_runs(Bitmap& b) {
    uint32_t at = 0;
    for (const Run& r : b.runs) at += uint32_t(r.x1 - r.x0);
    b.packed.assign(at, 0);
    at = 0;
    for (int y = 0; y < b.h; ++y)
        for (uint32_t k = b.row_first[y]; k < b.row_first[y + 1]; ++k) {
            Run& r = b.runs[k];
            r.at = at;
            std::copy(b.row(y) + r.x0, b.row(y) + r.x1, b.packed.begin() + at);
            at += uint32_t(r.x1 - r.x0);
        }
}

}  // namespace

void index_runs(Bitmap& b) {
    b.runs.clear();
    b.row_first.assign(size_t(b.h) + 1, 0);
    for (int y = 0; y < b.h; ++y) {
        size_t first = b.runs.size();
        b.row_first[y] = uint32_t(first);
        const uint32_t* row = b.row(y);
        int x = 0;
        while (x < b.w) {
            uint32_t a = row[x] >> 24;
            if (a == 0) {
                ++x;
                continue;
            }
            bool opaque = a == 255;
            int start = x;
            while (x < b.w) {
                uint32_t ax = row[x] >> 24;
                if (ax == 0 || (ax == 255) != opaque) break;
                ++x;
            }
            add_run(b, first, Run{uint16_t(start), uint16_t(x), opaque, !opaque});
        }
    }
    b.row_first[b.h] = uint32_t(b.runs.size());
    pack_runs(b);
}

namespace {

std::shared_ptr<const Bitmap> load_bitmap(const char* path) {
    if (!path) return nullptr;
    std::vector<uint8_t> bytes;
    if (!media_file_size_allowed(path) || !read_resource(path, bytes)) return nullptr;
    auto b = std::make_shared<Bitmap>();
    std::string refused;
    if (!decode_png(bytes, *b, &refused)) {
        if (!refused.empty()) note_refused(path, refused);
        return nullptr;
    }
    index_runs(*b);
    return b;
}

}  // namespace

}  // namespace render

using render::Image;

int load_image(const char* path) {
    auto b = render::load_bitmap(path);
    if (!b) return -1;
    Image img{b, 0, 0, b->w, b->h};
    return render::add_image(std::move(img));
}

int load_image_cells(const char* path, int count, int across, int down, int w, int h, int* out) {
    if (!out || count <= 0) return -1;
    for (int i = 0; i < count; ++i) out[i] = -1;
    if (across <= 0 || down <= 0 || w <= 0 || h <= 0 || count > across * down) return -1;
    auto b = render::load_bitmap(path);
    if (!b || int64_t(across) * w > b->w || int64_t(down) * h > b->h) return -1;
    for (int i = 0; i < count; ++i) out[i] = render::add_image(Image{b, (i % across) * w, (i / across) * h, w, h});
    return 0;
}

int derive_image(int x, int y, int w, int h, int src) {
    const Image* s = render::find_image(src);
    if (!s || x < 0 || y < 0 || w <= 0 || h <= 0 || x + int64_t(w) > s->w || y + int64_t(h) > s->h) return -1;
    return render::add_image(Image{s->bitmap, s->x0 + x, s->y0 + y, w, h});
}

bool image_size(int handle, int* w, int* h) {
    const Image* img = render::find_image(handle);
    if (w) *w = img ? img->w : 0;
    if (h) *h = img ? img->h : 0;
    return img != nullptr;
}

void delete_image(int handle) {
    render::flush_calls();  // waiting calls may draw it
    render::g_images.erase(handle);
}

bool image_pixel(int handle, int x, int y, uint32_t* argb) {
    const Image* img = render::find_image(handle);
    if (!img || x < 0 || y < 0 || x >= img->w || y >= img->h) return false;
    if (argb) *argb = img->bitmap->row(img->y0 + y)[img->x0 + x];
    return true;
}

void release_all_images() {
    render::flush_calls();
    render::g_images.clear();
}

}  // namespace kit
