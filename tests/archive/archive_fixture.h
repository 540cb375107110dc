// Helpers for the archive tests: file bytes, and a small
// writer of the older archive layouts (versions 0 to 5) kept apart from the
// packer's own, so the reader is checked against a second reading of the format.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/file/archive_key.h"
#include "kit/file/archive_name.h"
#include "temp_dir.h"
#include "tools/pet/pack_block.h"
#include "tools/pet/writer.h"

using Bytes = std::vector<uint8_t>;

inline Bytes bytes_of(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Writes the file, making the folders on its way first.
inline void write_file(const std::string& file, const Bytes& bytes) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    write_bytes(file, bytes);
}

inline pet::Node file_node(const std::string& name, const Bytes& data) {
    pet::Node n;
    n.name = name;
    n.data = data;
    return n;
}

inline pet::Node dir_node(const std::string& name, std::vector<pet::Node> children) {
    pet::Node n;
    n.name = name;
    n.directory = true;
    n.children = std::move(children);
    return n;
}

inline Bytes pack_v6(const pet::Node& root, const std::string& key, bool store = false) {
    pet::WriteOptions o;
    o.key = kit::derive_archive_key(key);
    o.store = store;
    return pet::write_archive(root, o);
}

// Versions 0 to 5: 32-bit fields, 40-byte entries (44 with a packed size from
// version 2), 16-byte directory records, a code page from version 4, and key
// positions by file offset up to version 4.
inline Bytes pack_old(int version, const pet::Node& root, const std::string& key, bool pack_files) {
    const kit::ArchiveKey k = kit::derive_archive_key(key);
    const size_t header = version >= 4 ? 28 : 24;
    const size_t entry = version >= 2 ? 44 : 40;
    auto put = [](Bytes& b, size_t at, uint64_t v, size_t w) {
        if (b.size() < at + w) b.resize(at + w, 0);
        for (size_t i = 0; i < w; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // Only the root and its direct subfolders, which is all these tests need.
    std::vector<const pet::Node*> dirs{&root};
    for (const auto& c : root.children)
        if (c.directory) dirs.push_back(&c);
    Bytes names, table, records, data;
    auto name = [&](const std::string& n) {
        kit::NameKey nk = kit::make_name_key(n, kit::LeadBytes::SHIFT_JIS);
        size_t at = names.size();
        put(names, at, nk.name_units, 2);
        put(names, at + 2, nk.name_checksum, 2);
        names.insert(names.end(), nk.upper.begin(), nk.upper.end());
        Bytes orig(nk.upper.size(), 0);
        std::copy(n.begin(), n.end(), orig.begin());
        names.insert(names.end(), orig.begin(), orig.end());
        return at;
    };
    size_t next_entry = entry;  // entry 0 is the root's own
    std::vector<size_t> first(dirs.size());
    for (size_t d = 0; d < dirs.size(); ++d) {
        first[d] = next_entry;
        next_entry += dirs[d]->children.size() * entry;
    }
    table.assign(next_entry, 0);
    put(table, 0, name(""), 4);
    put(table, 4, 0x10, 4);
    if (version >= 2) put(table, 40, 0xFFFFFFFFu, 4);
    struct Pending {
        size_t at;
        Bytes stored;
        uint64_t size;
    };
    std::vector<Pending> files;
    size_t sub = 1;
    for (size_t d = 0; d < dirs.size(); ++d) {
        size_t at = first[d];
        for (const auto& c : dirs[d]->children) {
            put(table, at, name(c.name), 4);
            put(table, at + 4, c.directory ? 0x10 : 0x20, 4);
            if (c.directory) {
                put(table, at + 32, 16 * sub++, 4);
                if (version >= 2) put(table, at + 40, 0xFFFFFFFFu, 4);
            } else {
                Bytes stored = c.data;
                uint64_t packed = 0xFFFFFFFFu;
                if (pack_files && version >= 2) {
                    stored = pet::pack_block(c.data);
                    packed = stored.size();
                }
                put(table, at + 32, data.size(), 4);
                put(table, at + 36, c.data.size(), 4);
                if (version >= 2) put(table, at + 40, packed, 4);
                files.push_back({header + data.size(), stored, c.data.size()});
                data.insert(data.end(), stored.begin(), stored.end());
            }
            at += entry;
        }
        size_t own = 0;
        if (d > 0) {  // the subfolder's own entry sits in the root's run
            size_t i = 0;
            while (&root.children[i] != dirs[d]) ++i;
            own = first[0] + i * entry;
        }
        put(records, 16 * d, own, 4);
        put(records, 16 * d + 4, d == 0 ? 0xFFFFFFFFu : 0, 4);
        put(records, 16 * d + 8, dirs[d]->children.size(), 4);
        put(records, 16 * d + 12, first[d], 4);
    }
    for (const auto& f : files) {
        uint64_t pos = version >= 5 ? f.size : f.at;
        Bytes s = f.stored;
        kit::descramble(s.data(), s.size(), k, pos);
        std::copy(s.begin(), s.end(), data.begin() + static_cast<std::ptrdiff_t>(f.at - header));
    }
    Bytes block = names;
    block.insert(block.end(), table.begin(), table.end());
    block.insert(block.end(), records.begin(), records.end());
    size_t block_offset = header + data.size();
    kit::descramble(block.data(), block.size(), k, version >= 5 ? 0 : block_offset);
    Bytes out(header, 0);
    out[0] = 'D';
    out[1] = 'X';
    put(out, 2, static_cast<uint64_t>(version), 2);
    put(out, 4, block.size(), 4);
    put(out, 8, header, 4);
    put(out, 12, block_offset, 4);
    put(out, 16, names.size(), 4);
    put(out, 20, names.size() + table.size(), 4);
    if (version >= 4) put(out, 24, 932, 4);
    kit::descramble(out.data(), out.size(), k, 0);
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

// A packed block that unpacks to 1 + 8195 × refs zero bytes: one literal, then
// back-references of 8195 bytes at distance 1, four stream bytes each.
inline Bytes zero_bomb_block(uint32_t refs) {
    const uint8_t escape = 0xFF;
    Bytes b(9, 0);
    b.push_back(0);
    for (uint32_t i = 0; i < refs; ++i) b.insert(b.end(), {escape, 252, 255, 0});
    const uint64_t unpacked = 1 + uint64_t{8195} * refs;
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<uint8_t>(unpacked >> (8 * i));
        b[4 + i] = static_cast<uint8_t>(b.size() >> (8 * i));
    }
    b[8] = escape;
    return b;
}

// An unscrambled version 6 archive of files at its root, where the files named in
// `shared` all point at one packed block appended at the end, each claiming
// `unpacked` bytes; the others are stored as given.
inline Bytes sharing_one_block(const std::vector<std::pair<std::string, Bytes>>& files,
                               const std::vector<std::string>& shared, const Bytes& block, uint64_t unpacked) {
    std::vector<pet::Node> nodes;
    for (const auto& [name, data] : files) nodes.push_back(file_node(name, data));
    pet::WriteOptions plain;
    plain.store = true;
    pet::Node root = dir_node("", nodes);
    Bytes b = pet::write_archive(root, plain);
    auto get = [&b](size_t at) {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(b[at + i]) << (8 * i);
        return v;
    };
    auto set = [&b](size_t at, uint64_t v) {
        for (int i = 0; i < 8; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    const uint64_t data_area = get(8);
    const size_t table = static_cast<size_t>(get(16) + get(24));
    const uint64_t at = b.size() - data_area;
    // Entry 0 is the root's own; its files follow in the order given.
    for (size_t i = 0; i < root.children.size(); ++i) {
        if (std::find(shared.begin(), shared.end(), root.children[i].name) == shared.end()) continue;
        size_t e = table + 64 * (i + 1);
        set(e + 40, at);
        set(e + 48, unpacked);
        set(e + 56, block.size());
    }
    b.insert(b.end(), block.begin(), block.end());
    return b;
}
