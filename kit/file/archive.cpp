/*
 * Opens a scrambled archive, finds files in it by path and hands out their contents.
 * Archive::open() reads the header, settles the key and the version, then loads and descrambles
 * the header block. lookup() and walk() need only that copy in memory, while file data is read
 * from the ByteSource when asked for. lookup() goes down from the root directory record, one path
 * component at a time, and the entry it finds is passed to open_entry() or read_entry(). After
 * open() the archive's state no longer changes.
 */
#include "kit/file/archive.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <new>
#include <set>
#include <utility>

#include "kit/file/unpack.h"
#include "kit/os.h"

namespace kit {

namespace {

// Reads a little-endian number of at most 8 bytes, whatever the host's byte order: the bytes 34 12
// give 0x1234.
uint64_t le(const uint8_t* p, size_t width) {
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

// off + len lies within a buffer of `size` bytes, without overflow.
bool within(uint64_t off, uint64_t len, uint64_t size) { return off <= size && len <= size - off; }

// Leaves out untouched when the sum does not fit in 64 bits; a huge offset could otherwise wrap
// round to a small one and pass within().
bool add_ok(uint64_t a, uint64_t b, uint64_t& out) {
    if (b > UINT64_MAX - a) return false;
    out = a + b;
    return true;
}

// Owns the handle it is given and closes it when destroyed. size_ is fixed at open, so a file that
// shrinks later makes a read past its new end fail instead of returning fewer bytes.
class FileSource final : public ByteSource {
public:
    FileSource(os::Handle fd, uint64_t size) : fd_(fd), size_(size) {}
    ~FileSource() override { os::close(fd_); }
    uint64_t size() const override { return size_; }
    bool read_at(uint64_t offset, void* buf, size_t n) const override {
        if (!within(offset, n, size_)) return false;
        auto* out = static_cast<uint8_t*>(buf);
        // One call may return fewer bytes than asked, so it goes on until all n are in; a result
        // of 0 or less fails the whole read.
        while (n > 0) {
            int64_t got = os::read_at(fd_, offset, out, n);
            if (got <= 0) return false;
            out += got;
            offset += static_cast<uint64_t>(got);
            n -= static_cast<size_t>(got);
        }
        return true;
    }

private:
    os::Handle fd_;
    uint64_t size_;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    bool read_at(uint64_t offset, void* buf, size_t n) const override {
        if (!within(offset, n, bytes_.size())) return false;
        if (n) std::memcpy(buf, bytes_.data() + offset, n);
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
};

// A file stored unpacked: read straight from the archive and descrambled on the way.
class StoredStream final : public Stream {
public:
    StoredStream(std::shared_ptr<const Archive> archive, const ByteSource* source, const ArchiveKey& key,
                 uint64_t file_offset, uint64_t size, uint64_t key_position)
        : archive_(std::move(archive)),
          source_(source),
          key_(key),
          file_offset_(file_offset),
          size_(size),
          key_position_(key_position) {}
    // A read across the end is cut to what is left: at position 90 of 100, asking for 20 gives 10
    // and sets eof. Asking for exactly the last 10 does not set it; the next read of a byte or
    // more does.
    size_t read(void* buf, size_t n) override {
        uint64_t left = size_ - pos_;
        size_t want = n < left ? n : static_cast<size_t>(left);
        // A failed read counts as 0 bytes, so to the caller it looks like the end of the file.
        if (want > 0 && !source_->read_at(file_offset_ + pos_, buf, want)) want = 0;
        // The key position moves with pos_, so a read after a seek uses the right key bytes
        // without going through the data before it.
        descramble(static_cast<uint8_t*>(buf), want, key_, key_position_ + pos_);
        pos_ += want;
        if (want < n) eof = true;
        return want;
    }
    int64_t size() const override { return static_cast<int64_t>(size_); }
    void seek(int64_t pos) override {
        pos_ = static_cast<uint64_t>(std::clamp<int64_t>(pos, 0, static_cast<int64_t>(size_)));
        eof = false;
    }
    int64_t tell() const override { return static_cast<int64_t>(pos_); }

private:
    std::shared_ptr<const Archive> archive_;  // the use count that keeps the archive open
    // Belongs to archive_, which must therefore be held as long as the stream lives.
    const ByteSource* source_;
    ArchiveKey key_;
    uint64_t file_offset_;
    uint64_t size_;
    uint64_t key_position_;
    uint64_t pos_ = 0;
};

// A packed file, unpacked whole at open.
class BufferStream final : public Stream {
public:
    explicit BufferStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    size_t read(void* buf, size_t n) override {
        size_t left = bytes_.size() - pos_;
        size_t want = n < left ? n : left;
        if (want) std::memcpy(buf, bytes_.data() + pos_, want);
        pos_ += want;
        if (want < n) eof = true;
        return want;
    }
    int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
    void seek(int64_t pos) override {
        pos_ = static_cast<size_t>(std::clamp<int64_t>(pos, 0, static_cast<int64_t>(bytes_.size())));
        eof = false;
    }
    int64_t tell() const override { return static_cast<int64_t>(pos_); }
    // Gives the whole buffer away without a copy, but only at position 0, since out is to hold the
    // file from its first byte. Afterwards the stream is empty, with size 0.
    bool take_all(std::vector<uint8_t>& out) override {
        if (pos_ != 0) return false;
        out = std::move(bytes_);
        bytes_.clear();
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> open_file_source(const std::string& path) {
    // Never blocks on a pipe; only a regular file is an archive.
    os::Handle fd = os::open_read(path);
    if (fd == os::NO_FILE) return nullptr;
    os::Info st = os::info(fd);
    if (st.kind != os::Kind::REGULAR) {
        os::close(fd);
        return nullptr;
    }
    return std::make_unique<FileSource>(fd, st.size);
}

std::unique_ptr<ByteSource> memory_source(std::vector<uint8_t> bytes) {
    return std::make_unique<MemorySource>(std::move(bytes));
}

// Field widths and record sizes of each format version.
struct Archive::Layout {
    // Covers 4 bytes of magic and version, 4 of block size, four offsets and, where present, the
    // code page: 4 + 4 + 4 * 8 + 8 = 48 in version 6, 4 + 4 + 4 * 4 = 24 in version 2.
    size_t header_size;
    size_t field;  // width of the header's offsets and of directory record fields
    size_t entry_size;
    size_t directory_size;
    bool has_code_page;
    bool has_packed_size;
    bool positions_from_zero;  // header block and entry data keyed from 0, not by file offset

    // The tests run from the newest version down, so 2 and 3 share a row, and 0 is read like 1.
    static Layout of(uint16_t version) {
        if (version >= 6) return {48, 8, 64, 32, true, true, true};
        if (version == 5) return {28, 4, 44, 16, true, true, true};
        if (version == 4) return {28, 4, 44, 16, true, true, false};
        if (version >= 2) return {24, 4, 44, 16, false, true, false};
        return {24, 4, 40, 16, false, false, false};
    }
};

std::shared_ptr<Archive> Archive::open(std::unique_ptr<ByteSource> source, const ArchiveKey& key) {
    if (!source) return nullptr;
    // The constructor is private, so make_shared cannot reach it. A shared_ptr must own the
    // archive because open_entry() calls shared_from_this().
    std::shared_ptr<Archive> a(new (std::nothrow) Archive());
    if (!a) return nullptr;
    a->source_ = std::move(source);
    a->key_ = key;
    if (!a->load_header() || !a->load_header_block()) return nullptr;
    return a;
}

bool Archive::load_header() {
    uint8_t head[48];
    if (!source_->read_at(0, head, 4)) return false;
    uint8_t raw[4];
    std::memcpy(raw, head, 4);
    descramble(head, 4, key_, 0);
    if (head[0] != 'D' || head[1] != 'X') {
        // XOR with the zero key changes nothing, so the stored bytes are tested as they are. key_
        // stays zero from here on, so the rest of the archive is read as unscrambled too.
        key_ = zero_archive_key();
        std::memcpy(head, raw, 4);
        if (head[0] != 'D' || head[1] != 'X') return false;
    }
    version_ = static_cast<uint16_t>(le(head + 2, 2));
    if (version_ > ARCHIVE_NEWEST_VERSION) return false;
    Layout l = Layout::of(version_);
    if (!source_->read_at(4, head + 4, l.header_size - 4)) return false;
    descramble(head + 4, l.header_size - 4, key_, 4);
    const uint8_t* p = head + 4;
    header_block_size_ = le(p, 4);
    p += 4;
    data_area_offset_ = le(p, l.field);
    p += l.field;
    header_block_offset_ = le(p, l.field);
    p += l.field;
    entry_table_offset_ = le(p, l.field);
    p += l.field;
    directory_table_offset_ = le(p, l.field);
    p += l.field;
    uint64_t code_page = l.has_code_page ? le(p, l.field) : 932;
    // A code page beyond 32 bits is read as Shift-JIS, like any unknown one.
    lead_ = lead_bytes_for_code_page(code_page > 0xFFFFFFFFu ? 932 : code_page);
    return data_area_offset_ <= source_->size();
}

bool Archive::load_header_block() {
    if (!within(header_block_offset_, header_block_size_, source_->size())) return false;
    if (header_block_size_ > MAX_RESOURCE_BYTES) return false;
    try {
        block_.resize(static_cast<size_t>(header_block_size_));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!source_->read_at(header_block_offset_, block_.data(), block_.size())) return false;
    // Descrambling must start from the key position used in packing: 0 from version 5 on, the
    // block's offset in the file before that.
    uint64_t pos = Layout::of(version_).positions_from_zero ? 0 : header_block_offset_;
    descramble(block_.data(), block_.size(), key_, pos);
    // The two values are dropped; the call is made to prove that the root directory record and its
    // entries lie inside the block.
    uint64_t first = 0;
    uint64_t count = 0;
    return read_directory_at(0, first, count);
}

// table_offset is in bytes from the start of the entry table, not an index.
bool Archive::read_entry_at(uint64_t table_offset, ArchiveEntry& e) const {
    Layout l = Layout::of(version_);
    uint64_t at = 0;
    if (!add_ok(entry_table_offset_, table_offset, at) || !within(at, l.entry_size, block_.size())) return false;
    const uint8_t* p = block_.data() + at;
    size_t w = l.field;
    e.name_offset = le(p, w);
    e.attributes = le(p + w, w);
    p += 2 * w;
    e.created_time = le(p, 8);
    e.accessed_time = le(p + 8, 8);
    e.written_time = le(p + 16, 8);
    p += 24;
    e.data_position = le(p, w);
    e.data_size = le(p + w, w);
    e.packed_size = l.has_packed_size ? le(p + 2 * w, w) : UINT64_MAX;
    // All bits set in the packed size means the file is stored unpacked, and how many bits that is
    // depends on the field width.
    uint64_t unpacked_mark = w == 8 ? UINT64_MAX : 0xFFFFFFFFu;
    e.packed = l.has_packed_size && e.packed_size != unpacked_mark;
    return true;
}

bool Archive::read_directory_at(uint64_t record_offset, uint64_t& first, uint64_t& count) const {
    Layout l = Layout::of(version_);
    uint64_t at = 0;
    if (!add_ok(directory_table_offset_, record_offset, at) || !within(at, l.directory_size, block_.size()))
        return false;
    const uint8_t* p = block_.data() + at;
    count = le(p + 2 * l.field, l.field);
    first = le(p + 3 * l.field, l.field);
    // All the directory's entries must lie inside the header block.
    uint64_t start = 0;
    if (!add_ok(entry_table_offset_, first, start) || start > block_.size()) return false;
    // Dividing avoids an overflow in count * entry_size: with 100 bytes left and entries of 44, 2
    // fit and a count of 3 is refused.
    return count <= (block_.size() - start) / l.entry_size;
}

// A name record holds its length in 4-byte units, a checksum, the upper-case copy and then the
// name as packed. Length and checksum come first because they rule out a different name cheaply.
bool Archive::name_matches(uint64_t name_offset, const NameKey& key) const {
    if (!within(name_offset, 4, block_.size())) return false;
    const uint8_t* p = block_.data() + name_offset;
    if (le(p, 2) != key.name_units || le(p + 2, 2) != key.name_checksum) return false;
    if (!within(name_offset + 4, key.upper.size(), block_.size())) return false;
    return std::memcmp(p + 4, key.upper.data(), key.upper.size()) == 0;
}

std::string Archive::name_of(uint64_t name_offset) const {
    if (!within(name_offset, 4, block_.size())) return {};
    uint64_t units = le(block_.data() + name_offset, 2);
    // Skips the 4-byte head and the upper-case copy: with 2 units at offset 100, the name as
    // packed starts at 112.
    uint64_t start = name_offset + 4 + units * 4;
    if (start > block_.size()) return {};
    uint64_t len = std::min<uint64_t>(units * 4, block_.size() - start);
    const char* p = reinterpret_cast<const char*>(block_.data() + start);
    return std::string(p, strnlen(p, static_cast<size_t>(len)));
}

bool Archive::find_in_directory(uint64_t record_offset, const NameKey& key, bool want_directory,
                                ArchiveEntry& out) const {
    uint64_t first = 0;
    uint64_t count = 0;
    if (!read_directory_at(record_offset, first, count)) return false;
    size_t size = Layout::of(version_).entry_size;
    for (uint64_t i = 0; i < count; ++i) {
        ArchiveEntry e;
        if (!read_entry_at(first + i * size, e)) return false;
        if (e.is_directory() == want_directory && name_matches(e.name_offset, key)) {
            out = e;
            return true;
        }
    }
    return false;
}

bool Archive::lookup(const std::vector<std::string>& components, ArchiveEntry& out) const {
    if (components.empty()) return false;
    uint64_t record = 0;  // the root; a fresh walk from it each time
    for (size_t i = 0; i < components.size(); ++i) {
        NameKey key = make_name_key(components[i], lead_);
        if (key.name_units == 0) return false;
        bool last = i + 1 == components.size();
        ArchiveEntry e;
        // Each component but the last must be a directory and the last a file, so a path that
        // names a directory is not found.
        if (!find_in_directory(record, key, !last, e)) return false;
        if (last) {
            out = e;
            return true;
        }
        // For a directory, data_position is the offset of its record in the directory table, not a
        // place in the data area.
        record = e.data_position;
    }
    return false;
}

uint64_t Archive::data_key_position(const ArchiveEntry& e) const {
    // From version 5 a file's key position starts at its unpacked size, before that at its offset
    // in the archive: data area 64 and position 100 give 164, which is key byte 164 % 12 = 8.
    if (Layout::of(version_).positions_from_zero) return e.data_size;
    return data_area_offset_ + e.data_position;
}

bool Archive::data_extent(const ArchiveEntry& e, uint64_t& file_offset, uint64_t& length) const {
    if (e.is_directory()) return false;
    // A decompression bomb or a huge entry is refused before anything is read or unpacked.
    if (e.data_size > MAX_RESOURCE_BYTES || (e.packed && e.packed_size > MAX_RESOURCE_BYTES)) return false;
    length = e.packed ? e.packed_size : e.data_size;
    return add_ok(data_area_offset_, e.data_position, file_offset) && within(file_offset, length, source_->size());
}

bool Archive::read_entry(const ArchiveEntry& e, std::vector<uint8_t>& out) const {
    uint64_t offset = 0;
    uint64_t length = 0;
    if (!data_extent(e, offset, length)) return false;
    try {
        if (!e.packed) {
            out.resize(static_cast<size_t>(length));
            if (!source_->read_at(offset, out.data(), out.size())) return false;
            descramble(out.data(), out.size(), key_, data_key_position(e));
            return true;
        }
        std::vector<uint8_t> block(static_cast<size_t>(length));
        if (!source_->read_at(offset, block.data(), block.size())) return false;
        descramble(block.data(), block.size(), key_, data_key_position(e));
        // The block's own size field must agree with the entry: anything else is damage.
        PackedHeader h;
        if (!read_packed_header(block.data(), block.size(), h) || h.unpacked_size != e.data_size) return false;
        return unpack_block(block.data(), block.size(), out);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// A packed file is unpacked here, so damage in it shows as null at once; for a stored one only the
// extent is checked, and a read error shows later, in read().
std::unique_ptr<Stream> Archive::open_entry(const ArchiveEntry& e) const {
    if (e.packed) {
        std::vector<uint8_t> bytes;
        if (!read_entry(e, bytes)) return nullptr;
        return std::unique_ptr<Stream>(new (std::nothrow) BufferStream(std::move(bytes)));
    }
    uint64_t offset = 0;
    uint64_t length = 0;
    if (!data_extent(e, offset, length) || length > static_cast<uint64_t>(INT64_MAX)) return nullptr;
    return std::unique_ptr<Stream>(
        new (std::nothrow) StoredStream(shared_from_this(), source_.get(), key_, offset, length, data_key_position(e)));
}

bool Archive::walk(const std::function<void(const std::string&, const ArchiveEntry&)>& visit) const {
    Layout l = Layout::of(version_);
    // A sound archive has each entry in exactly one directory, so no walk needs more visits than this.
    uint64_t budget = block_.size() / l.entry_size;
    // Holds the directory records already queued. The root, 0, is in from the start, so an entry
    // that points back to it is not followed.
    std::set<uint64_t> seen{0};
    std::deque<std::pair<uint64_t, std::string>> todo{{0, ""}};
    bool sound = true;
    while (!todo.empty()) {
        auto [record, prefix] = std::move(todo.front());
        todo.pop_front();
        uint64_t first = 0;
        uint64_t count = 0;
        if (!read_directory_at(record, first, count)) {
            // A bad record loses only its own subtree; the walk goes on with the other directories
            // and returns false at the end.
            sound = false;
            continue;
        }
        for (uint64_t i = 0; i < count; ++i) {
            ArchiveEntry e;
            if (budget == 0 || !read_entry_at(first + i * l.entry_size, e)) return false;
            --budget;
            std::string path = prefix + name_of(e.name_offset);
            visit(path, e);
            if (!e.is_directory()) continue;
            if (seen.insert(e.data_position).second)
                todo.emplace_back(e.data_position, path + "/");
            else
                sound = false;
        }
    }
    return sound;
}

}  // namespace kit
