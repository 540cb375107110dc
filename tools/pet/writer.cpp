/*
 * Reads a folder into a tree of nodes and turns that tree into the bytes of one archive: header,
 * file data, then a block of names, file table and directory records. write_archive works in two
 * passes: the first gives each directory its slots, the second appends names and data and fills
 * the slots. Both passes walk children in the same order, and nodes are looked up by address, so
 * the tree must not change in between.
 */
#include "tools/pet/writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include "kit/file/archive.h"
#include "kit/file/archive_name.h"
#include "kit/os.h"
#include "tools/pet/pack_block.h"

namespace pet {

namespace {

constexpr size_t HEADER_SIZE = 48;
constexpr size_t ENTRY_SIZE = 64;
constexpr size_t DIRECTORY_SIZE = 32;
constexpr uint64_t NOT_PACKED = UINT64_MAX;
constexpr uint64_t ATTRIBUTE_FILE = 0x20;  // "archive", as a Windows packer would set it
constexpr uint64_t CODE_PAGE = 932;

uint64_t windows_time(const std::filesystem::path& p) {
    kit::os::Info st = kit::os::path_info(p.string(), true);
    if (st.kind == kit::os::Kind::MISSING) return 0;
    // 100 ns ticks since 1601-01-01.
    return (static_cast<uint64_t>(st.modified) + 11644473600ull) * 10000000ull;
}

// Writes the low width bytes, lowest first, over bytes that must already exist.
void put(std::vector<uint8_t>& out, size_t at, uint64_t v, size_t width) {
    for (size_t k = 0; k < width; ++k) out[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// Appends a name record; returns its offset in the header block.
uint64_t add_name(std::vector<uint8_t>& names, const std::string& name) {
    kit::NameKey key = kit::make_name_key(name, kit::LeadBytes::SHIFT_JIS);
    uint64_t at = names.size();
    names.resize(at + 4);
    put(names, at, key.name_units, 2);
    put(names, at + 2, key.name_checksum, 2);
    names.insert(names.end(), key.upper.begin(), key.upper.end());
    // The original spelling is padded with zeros to the length of the upper-case form, which must
    // be no shorter than name.
    std::vector<uint8_t> original(key.upper.size(), 0);
    std::copy(name.begin(), name.end(), original.begin());
    names.insert(names.end(), original.begin(), original.end());
    return at;
}

struct Placed {
    const Node* node;
    uint64_t own_entry = 0;  // offset in the file table
    uint64_t parent_record = NOT_PACKED;
    uint64_t first_entry = 0;
};

}  // namespace

bool read_tree(const std::filesystem::path& dir, Node& root, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "'" + dir.string() + "' is not a folder";
        return false;
    }
    root.directory = true;
    root.written_time = windows_time(dir);
    for (const auto& item : std::filesystem::directory_iterator(dir, ec)) {
        Node child;
        child.name = item.path().filename().string();
        if (item.is_directory(ec)) {
            if (!read_tree(item.path(), child, error)) return false;
            child.name = item.path().filename().string();
        } else if (item.is_regular_file(ec)) {
            std::ifstream f(item.path(), std::ios::binary);
            child.data.assign(std::istreambuf_iterator<char>(f), {});
            // A file that failed to open has its fail bit set without end-of-file, and is caught
            // here.
            if (!f && !f.eof()) {
                error = "cannot read '" + item.path().string() + "'";
                return false;
            }
            child.written_time = windows_time(item.path());
        } else {
            // Whatever is neither folder nor regular file is left out without an error.
            continue;
        }
        root.children.push_back(std::move(child));
    }
    if (ec) {
        error = "cannot list '" + dir.string() + "': " + ec.message();
        return false;
    }
    // Listing order is up to the file system; sorting makes the entry order depend on names alone.
    std::sort(root.children.begin(), root.children.end(), [](const Node& a, const Node& b) { return a.name < b.name; });
    return true;
}

std::vector<uint8_t> write_archive(const Node& root, const WriteOptions& options, WriteStats* stats) {
    WriteStats local;
    WriteStats& st = stats ? *stats : local;
    st = WriteStats{};
    // Directories in breadth-first order: record i sits at i * 32 in the directory table.
    // The file table starts with the root's own entry; then each directory's entries in a row.
    std::vector<Placed> dirs{{&root, 0, NOT_PACKED, 0}};
    uint64_t entries = 1;
    // dirs grows inside the loop, so it is walked by index. For a root with folder a and file b, a
    // gets entry offset 64 and record 32, b gets 128, and a's own children start at 192.
    for (size_t i = 0; i < dirs.size(); ++i) {
        dirs[i].first_entry = entries * ENTRY_SIZE;
        for (const Node& c : dirs[i].node->children) {
            if (c.directory) dirs.push_back({&c, entries * ENTRY_SIZE, i * DIRECTORY_SIZE, 0});
            ++entries;
        }
    }
    std::map<const Node*, uint64_t> record_of;
    for (size_t i = 0; i < dirs.size(); ++i) record_of[dirs[i].node] = i * DIRECTORY_SIZE;

    std::vector<uint8_t> names;
    std::vector<uint8_t> table(entries * ENTRY_SIZE, 0);
    std::vector<uint8_t> data;
    // The root's entry is written with an empty name whatever root.name holds. Its address is
    // mapped to record 0 below so that the lookup in fill_entry works.
    Node root_entry;
    root_entry.directory = true;
    root_entry.written_time = root.written_time;
    record_of[&root_entry] = 0;
    // Appends to names and data in call order, while at is fixed by the first pass. For a
    // directory the position field holds its record offset; for a file, its start relative to the
    // data section.
    auto fill_entry = [&](uint64_t at, const Node& n) {
        put(table, at, add_name(names, n.name), 8);
        put(table, at + 8, n.directory ? kit::ATTRIBUTE_DIRECTORY : ATTRIBUTE_FILE, 8);
        for (int t = 0; t < 3; ++t) put(table, at + 16 + 8 * t, n.written_time, 8);
        uint64_t packed = NOT_PACKED;
        uint64_t position = 0;
        if (n.directory) {
            position = record_of[&n];
            if (&n != &root_entry) ++st.directories;
        } else {
            position = data.size();
            std::vector<uint8_t> stored = n.data;
            // A packed block records its sizes in 32 bits: larger files stay stored.
            if (!options.store && !n.data.empty() && n.data.size() < 0xFFFF0000u) {
                std::vector<uint8_t> block = pack_block(n.data);
                if (block.size() < n.data.size()) {
                    packed = block.size();
                    stored = std::move(block);
                    ++st.packed_files;
                }
            }
            // The scrambling is done in place, on the copy, and takes the unpacked size even when
            // the block is packed.
            kit::descramble(stored.data(), stored.size(), options.key, n.data.size());
            data.insert(data.end(), stored.begin(), stored.end());
            ++st.files;
            st.data_bytes += n.data.size();
            st.stored_bytes += stored.size();
        }
        put(table, at + 40, position, 8);
        put(table, at + 48, n.directory ? 0 : n.data.size(), 8);
        put(table, at + 56, packed, 8);
    };
    // Goes first, so the root's name record lies at offset 0.
    fill_entry(0, root_entry);
    std::vector<uint8_t> records(dirs.size() * DIRECTORY_SIZE, 0);
    for (size_t i = 0; i < dirs.size(); ++i) {
        uint64_t at = dirs[i].first_entry;
        for (const Node& c : dirs[i].node->children) {
            fill_entry(at, c);
            at += ENTRY_SIZE;
        }
        size_t r = i * DIRECTORY_SIZE;
        put(records, r, dirs[i].own_entry, 8);
        put(records, r + 8, dirs[i].parent_record, 8);
        put(records, r + 16, dirs[i].node->children.size(), 8);
        put(records, r + 24, dirs[i].first_entry, 8);
    }

    // This order has to agree with the offsets put in the header: with 100 bytes of names and
    // three entries, the table starts at 100 and the records at 292, both counted from the start
    // of the block.
    std::vector<uint8_t> block = names;
    block.insert(block.end(), table.begin(), table.end());
    block.insert(block.end(), records.begin(), records.end());
    kit::descramble(block.data(), block.size(), options.key, 0);

    std::vector<uint8_t> out(HEADER_SIZE, 0);
    out[0] = 'D';
    out[1] = 'X';
    put(out, 2, 6, 2);
    put(out, 4, block.size(), 4);
    put(out, 8, HEADER_SIZE, 8);
    put(out, 16, HEADER_SIZE + data.size(), 8);
    put(out, 24, names.size(), 8);
    put(out, 32, names.size() + table.size(), 8);
    put(out, 40, CODE_PAGE, 8);
    // The header is scrambled on its own, once its fields are complete; data and block have
    // already been treated.
    kit::descramble(out.data(), out.size(), options.key, 0);
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

}  // namespace pet
