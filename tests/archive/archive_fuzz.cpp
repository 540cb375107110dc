// libFuzzer target: any bytes as an archive. Opening, walking, looking up and
// reading must never crash, hang or touch memory outside the buffers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/file/archive.h"
#include "kit/file/stream.h"
#include "kit/file/unpack.h"

namespace {

// What one input may cost to read through. An input of 8 KB can name entries
// that unpack to 16 MB each (2049 times a block), and the unpacked bytes are
// fresh pages, zeroed, every time: reading those whole, twice, for every entry
// that names the block, held the fuzzer to a dozen inputs a second, nearly all
// of it in page faults. Larger sizes run the very same unpacking code; entries
// over the resource limit are still handed over, as they are refused before
// anything is allocated.
constexpr uint64_t FUZZ_MAX_UNPACKED = uint64_t{64} << 10;

bool worth_reading(const kit::ArchiveEntry& e) {
    return e.data_size <= FUZZ_MAX_UNPACKED || e.data_size > kit::MAX_RESOURCE_BYTES ||
           (e.packed && e.packed_size > kit::MAX_RESOURCE_BYTES);
}

void read_through(const kit::Archive& a, const kit::ArchiveEntry& e) {
    if (!worth_reading(e)) return;
    std::vector<uint8_t> whole;
    a.read_entry(e, whole);
    auto s = a.open_entry(e);
    if (!s) return;
    uint8_t buf[256];
    while (s->read(buf, sizeof buf) == sizeof buf) {
    }
    s->seek(s->size() / 2);
    s->read(buf, sizeof buf);
    s->seek(-1);
    s->read(buf, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The same bytes as a bare packed block.
    std::vector<uint8_t> out;
    kit::PackedHeader h;
    if (!kit::read_packed_header(data, size, h) || h.unpacked_size <= FUZZ_MAX_UNPACKED)
        kit::unpack_block(data, size, out);

    static const kit::ArchiveKey key = kit::derive_archive_key("KORVANE");
    auto a = kit::Archive::open(kit::memory_source(std::vector<uint8_t>(data, data + size)), key);
    if (!a) return 0;
    a->walk([&](const std::string&, const kit::ArchiveEntry& e) {
        if (!e.is_directory()) read_through(*a, e);
    });
    static const std::vector<std::vector<std::string>> paths = {
        {"title.png"}, {"SE", "COIN.WAV"}, {"sub", "deep", "x.txt"}, {"\x95\x5C.png"}, {"a", "a", "a", "a", "a"}};
    for (const auto& p : paths) {
        kit::ArchiveEntry e;
        if (a->lookup(p, e)) read_through(*a, e);
    }
    return 0;
}
