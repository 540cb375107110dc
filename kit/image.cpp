// The picture store: loading, cutting into cells, derived pictures, queries.
#include "kit/draw_queue.h"
#include "kit/image.h"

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

// A stretch of one repeated partly transparent pixel at least this long is a run of
// its own (solid): only the screen's share of its blend varies, so each pixel takes
// about a third fewer instructions than in a soft run (the rows of the reel blinds,
// the lines).
constexpr int SOLID_MIN = 32;

// Adds a run to the row's list, joining it to the last one across a short gap.
void add_run(Bitmap& b, size_t first, Run run) {
    if (b.runs.size() > first) {
        Run& last = b.runs.back();
        if (run.x0 - last.x1 < MERGE_GAP && !run.solid && !last.solid) {
            last.x1 = run.x1;
            last.opaque = last.soft = false;
            return;
        }
    }
    b.runs.push_back(run);
}

// Adds the partly transparent pixels [start, end) of a row: soft runs, with the long
// stretches of one repeated pixel as solid runs between them.
void add_soft(Bitmap& b, size_t first, const uint32_t* row, int start, int end) {
    int pending = start;  // the first pixel not yet in a run
    for (int same = start, x = start + 1; x <= end; ++x) {
        if (x < end && row[x] == row[same]) continue;
        if (x - same >= SOLID_MIN) {
            if (pending < same) add_run(b, first, Run{uint16_t(pending), uint16_t(same), false, true, false});
            add_run(b, first, Run{uint16_t(same), uint16_t(x), false, true, true});
            pending = x;
        }
        same = x;
    }
    if (pending < end) add_run(b, first, Run{uint16_t(pending), uint16_t(end), false, true, false});
}

bool same_column(const Block& k, const Run& r) {
    return k.x0 == r.x0 && k.x1 == r.x1 && k.opaque == r.opaque && k.soft == r.soft && k.solid == r.solid;
}

// Orders each band's blocks left to right; block_of follows them.
void sort_bands(Bitmap& b, std::vector<uint32_t>& block_of) {
    std::vector<uint32_t> order(b.blocks.size()), moved_to(b.blocks.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = uint32_t(k);
    b.band_reach.clear();
    for (size_t band = 0; band + 1 < b.band_first.size(); ++band) {
        auto first = order.begin() + b.band_first[band], last = order.begin() + b.band_first[band + 1];
        std::stable_sort(first, last, [&](uint32_t l, uint32_t r) { return b.blocks[l].x0 < b.blocks[r].x0; });
        int reach = 0;
        for (auto k = first; k != last; ++k) reach = std::max(reach, b.blocks[*k].x1 - b.blocks[*k].x0);
        b.band_reach.push_back(uint16_t(reach));
    }
    std::vector<Block> sorted;
    sorted.reserve(b.blocks.size());
    for (uint32_t k : order) moved_to[k] = uint32_t(sorted.size()), sorted.push_back(b.blocks[k]);
    b.blocks.swap(sorted);
    for (uint32_t& k : block_of) k = moved_to[k];
}

// Stacks the runs into blocks, band by band, and packs their pixels block after block.
void index_blocks(Bitmap& b) {
    b.blocks.clear();
    b.band_first.clear();
    std::vector<uint32_t> block_of(b.runs.size());
    std::vector<uint32_t> open, now;  // blocks reaching the last row, then this one, left to right
    for (int y = 0; y < b.h; ++y) {
        if (y % BAND_ROWS == 0) open.clear(), b.band_first.push_back(uint32_t(b.blocks.size()));
        now.clear();
        size_t o = 0;
        for (uint32_t k = b.row_first[y]; k < b.row_first[y + 1]; ++k) {
            const Run& r = b.runs[k];
            while (o < open.size() && b.blocks[open[o]].x0 < r.x0) ++o;
            if (o < open.size() && same_column(b.blocks[open[o]], r)) {
                b.blocks[open[o]].y1 = uint16_t(y + 1);
            } else {
                b.blocks.push_back(Block{r.x0, r.x1, uint16_t(y), uint16_t(y + 1), r.opaque, r.soft, r.solid, 0});
                open.insert(open.begin() + ptrdiff_t(o), uint32_t(b.blocks.size() - 1));
            }
            block_of[k] = open[o];
            now.push_back(open[o++]);
        }
        open.swap(now);
    }
    b.band_first.push_back(uint32_t(b.blocks.size()));
    sort_bands(b, block_of);
    uint32_t at = 0;
    for (Block& k : b.blocks) k.at = at, at += uint32_t(k.x1 - k.x0) * uint32_t(k.y1 - k.y0);
    b.packed.assign(at, 0);
    for (int y = 0; y < b.h; ++y)
        for (uint32_t k = b.row_first[y]; k < b.row_first[y + 1]; ++k) {
            Run& r = b.runs[k];
            const Block& blk = b.blocks[block_of[k]];
            r.at = blk.at + uint32_t(y - blk.y0) * uint32_t(blk.x1 - blk.x0);
            std::copy(b.row(y) + r.x0, b.row(y) + r.x1, b.packed.begin() + r.at);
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
            if (opaque)
                add_run(b, first, Run{uint16_t(start), uint16_t(x), true, false, false});
            else
                add_soft(b, first, row, start, x);
        }
    }
    b.row_first[b.h] = uint32_t(b.runs.size());
    index_blocks(b);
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
