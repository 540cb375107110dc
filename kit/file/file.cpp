// The file layer: a table of open streams behind int handles.
#include "kit/file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "kit/file/archive_path.h"
#include "kit/file/stream.h"
#include "kit/os.h"

namespace kit {

namespace {

constexpr size_t MAX_OPEN_FILES = 32768;

class PlainFileStream final : public Stream {
public:
    PlainFileStream(os::Handle fd, int64_t size) : fd_(fd), size_(size) {}
    ~PlainFileStream() override { os::close(fd_); }
    size_t read(void* buf, size_t n) override {
        size_t want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), size_ - pos_));
        size_t got = 0;
        while (got < want) {
            int64_t r =
                os::read_at(fd_, static_cast<uint64_t>(pos_) + got, static_cast<uint8_t*>(buf) + got, want - got);
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
        pos_ += static_cast<int64_t>(got);
        if (got < n) eof = true;
        return got;
    }
    int64_t size() const override { return size_; }
    void seek(int64_t pos) override {
        pos_ = std::clamp<int64_t>(pos, 0, size_);
        eof = false;
    }
    int64_t tell() const override { return pos_; }

private:
    os::Handle fd_;
    int64_t size_ = 0;
    int64_t pos_ = 0;
};

// Only a regular file of a sane size: a folder, a pipe (opened without waiting
// for a writer) or a huge file fails like a missing one.
std::unique_ptr<Stream> open_plain_file(const char* path) {
    os::Handle fd = os::open_read(path);
    if (fd == os::NO_FILE) return nullptr;
    os::Info st = os::info(fd);
    if (st.kind != os::Kind::REGULAR || st.size > MAX_RESOURCE_BYTES) {
        os::close(fd);
        return nullptr;
    }
    std::unique_ptr<Stream> s(new (std::nothrow) PlainFileStream(fd, static_cast<int64_t>(st.size)));
    if (!s) os::close(fd);
    return s;
}

std::vector<std::unique_ptr<Stream>> g_streams;

Stream* stream(int fh) {
    if (fh < 0 || static_cast<size_t>(fh) >= g_streams.size()) return nullptr;
    return g_streams[fh].get();
}

int add_stream(std::unique_ptr<Stream> s) {
    for (size_t i = 0; i < g_streams.size(); ++i)
        if (!g_streams[i]) {
            g_streams[i] = std::move(s);
            return static_cast<int>(i);
        }
    if (g_streams.size() >= MAX_OPEN_FILES) return -1;
    g_streams.push_back(std::move(s));
    return static_cast<int>(g_streams.size() - 1);
}

std::string g_extension = "DXA";
std::string g_data_root;  // empty: relative paths start at the current folder
std::string g_key;
// Open and Close share one lock over the stream table and the archives.
std::mutex g_mutex;

ArchiveFinder& finder() {
    static ArchiveFinder f;
    return f;
}

// An archive standing in for a folder of the path wins; a file missing from it
// fails the open without trying the plain file.
std::unique_ptr<Stream> open_stream(const char* path) {
    bool rooted = !g_data_root.empty() && path[0] != '/' && path[0] != '\\' && !os::is_absolute(path);
    NormalPath n = normalise_path(path, rooted ? g_data_root : current_directory());
    ArchiveFinder::Found found;
    finder().set_extension(g_extension);
    finder().set_key(derive_archive_key(g_key));
    if (finder().find_archive(n, found)) {
        ArchiveEntry e;
        if (!found.archive->lookup(found.inner, e)) return nullptr;
        return found.archive->open_entry(e);
    }
    return open_plain_file(rooted ? (g_data_root + "/" + path).c_str() : path);
}

}  // namespace

int file_open(const char* path) {
    if (!path || !*path) return -1;
    std::lock_guard<std::mutex> lock(g_mutex);
    // The kit's log file is off in this game, so its messages for a full table or
    // no memory for the stream go nowhere; the open just fails.
    std::unique_ptr<Stream> s;
    try {
        s = open_stream(path);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (!s) return -1;
    return add_stream(std::move(s));
}

size_t file_read(int fh, void* buf, size_t n) {
    Stream* s = stream(fh);
    return s ? s->read(buf, n) : 0;
}

bool file_seek(int fh, int64_t offset, int from) {
    Stream* s = stream(fh);
    if (!s) return false;
    int64_t base = from == SEEK_FROM_CURRENT ? s->tell() : from == SEEK_FROM_END ? s->size() : 0;
    s->seek(base + offset);
    return true;
}

int64_t file_tell(int fh) {
    Stream* s = stream(fh);
    return s ? s->tell() : -1;
}

int64_t file_size(int fh) {
    Stream* s = stream(fh);
    return s ? s->size() : -1;
}

bool file_eof(int fh) {
    Stream* s = stream(fh);
    return s ? s->eof : true;
}

void file_close(int fh) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (stream(fh)) g_streams[fh].reset();
}

void close_archives() {
    std::lock_guard<std::mutex> lock(g_mutex);
    finder().clear();
}

bool read_resource(const char* path, std::vector<uint8_t>& out) {
    int fh = file_open(path);
    if (fh < 0) return false;
    Stream* s = stream(fh);
    // An unpacked archive entry is already in memory: taken over, not copied again.
    if (!s->take_all(out)) {
        try {
            out.resize(static_cast<size_t>(std::max<int64_t>(s->size(), 0)));
        } catch (const std::bad_alloc&) {
            file_close(fh);
            return false;
        }
        out.resize(out.empty() ? 0 : s->read(out.data(), out.size()));
    }
    file_close(fh);
    return true;
}

void set_archive_extension(const char* ext) {
    std::string e = ext ? ext : "";
    g_extension = (e.empty() || e.size() >= 64) ? "DXA" : e;
}

bool set_archive_key_string(const char* key) {
    if (!key) {
        g_key.clear();
        return true;
    }
    if (!*key) return false;
    g_key = std::string(key).substr(0, 12);
    return true;
}

std::string archive_key_string() { return g_key; }

void set_data_root(const std::string& dir) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_data_root = dir;
}

}  // namespace kit
