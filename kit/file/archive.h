// One open resource archive: its header, the header block (name table, file table,
// directory table) descrambled in memory, lookups of inner paths, and streams on
// the files inside. Everything read from the archive is checked against the
// buffer it addresses: a malformed archive fails to open, or fails the open of
// the file it damages, and never makes a read outside memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/file/archive_key.h"
#include "kit/file/archive_name.h"
#include "kit/file/stream.h"

namespace kit {

constexpr uint16_t ARCHIVE_NEWEST_VERSION = 6;
constexpr uint64_t ATTRIBUTE_DIRECTORY = 0x10;

// Random access to the bytes of an archive file (or of a buffer, for tests).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t size() const = 0;
    // False unless all n bytes at offset were read.
    virtual bool read_at(uint64_t offset, void* buf, size_t n) const = 0;
};

std::unique_ptr<ByteSource> open_file_source(const std::string& path);  // null if it cannot be opened
std::unique_ptr<ByteSource> memory_source(std::vector<uint8_t> bytes);

struct ArchiveEntry {
    uint64_t name_offset = 0;
    uint64_t attributes = 0;
    uint64_t created_time = 0;
    uint64_t accessed_time = 0;
    uint64_t written_time = 0;
    uint64_t data_position = 0;
    uint64_t data_size = 0;
    uint64_t packed_size = 0;
    bool packed = false;
    bool is_directory() const { return (attributes & ATTRIBUTE_DIRECTORY) != 0; }
};

class Archive : public std::enable_shared_from_this<Archive> {
public:
    // Null when the source is not an archive under the key or the zero key, its
    // version is above 6, or its header or header block is out of bounds.
    static std::shared_ptr<Archive> open(std::unique_ptr<ByteSource> source, const ArchiveKey& key);

    uint16_t version() const { return version_; }
    bool scrambled() const { return key_ != zero_archive_key(); }

    // Components of an inner path, each already split at separators.
    bool lookup(const std::vector<std::string>& components, ArchiveEntry& out) const;
    // A stream on a file entry; null if its data lies outside the archive or does not unpack.
    std::unique_ptr<Stream> open_entry(const ArchiveEntry& e) const;
    bool read_entry(const ArchiveEntry& e, std::vector<uint8_t>& out) const;

    // Every file and directory, parents before children, with its path ("A/B/c.png",
    // letter case as packed). Each directory record is visited once, so cyclic or
    // shared records cannot make the walk endless. False if a record was malformed.
    bool walk(const std::function<void(const std::string& path, const ArchiveEntry&)>& visit) const;

private:
    struct Layout;
    Archive() = default;
    bool load_header();
    bool load_header_block();
    bool read_entry_at(uint64_t table_offset, ArchiveEntry& out) const;
    bool read_directory_at(uint64_t record_offset, uint64_t& first, uint64_t& count) const;
    bool name_matches(uint64_t name_offset, const NameKey& key) const;
    std::string name_of(uint64_t name_offset) const;
    bool find_in_directory(uint64_t record_offset, const NameKey& key, bool want_directory, ArchiveEntry& out) const;
    uint64_t data_key_position(const ArchiveEntry& e) const;
    bool data_extent(const ArchiveEntry& e, uint64_t& file_offset, uint64_t& length) const;

    std::unique_ptr<ByteSource> source_;
    ArchiveKey key_{};
    uint16_t version_ = 0;
    LeadBytes lead_ = LeadBytes::SHIFT_JIS;
    uint64_t header_block_size_ = 0;
    uint64_t data_area_offset_ = 0;
    uint64_t header_block_offset_ = 0;
    uint64_t entry_table_offset_ = 0;
    uint64_t directory_table_offset_ = 0;
    std::vector<uint8_t> block_;  // the header block, descrambled
};

}  // namespace kit
