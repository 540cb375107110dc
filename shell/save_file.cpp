#include "shell/save_file.h"

#include <algorithm>

#include "kit/file.h"
#include "kit/os.h"

namespace korvane {

namespace os = kit::os;

namespace {

std::string error_text() { return os::last_error().text; }

SaveWrite not_written(std::string& error) {
    error = error_text();
    return SaveWrite::NOT_WRITTEN;
}

// A folder that lets the player change the file but create none beside it. The
// new bytes go over the old ones first and the file is cut to length after,
// never the other way round: a kill in between leaves the new values (a shorter
// file is padded with spaces, which the reader skips), and a failed write puts
// the old bytes back.
SaveWrite overwrite_in_place(const std::string& target, const uint8_t* bytes, size_t n, std::string& error) {
    os::Handle fd = os::open_in_place(target);
    if (fd == os::NO_FILE) return not_written(error);
    os::Info st = os::info(fd);
    if (st.kind != os::Kind::REGULAR) {
        os::close(fd);
        error = "it is not a regular file";
        return SaveWrite::NOT_WRITTEN;
    }
    const size_t old_size = static_cast<size_t>(st.size);
    std::vector<uint8_t> data(bytes, bytes + n);
    if (old_size > n) data.resize(std::min<size_t>(old_size, 4096), ' ');
    std::vector<uint8_t> old(std::min(old_size, data.size()));
    if (!old.empty() && os::read_at(fd, 0, old.data(), old.size()) != static_cast<int64_t>(old.size())) {
        os::close(fd);
        error = "it could not be read back";
        return SaveWrite::NOT_WRITTEN;
    }
    // Room asked for first, the length left alone: a full disk then fails before
    // anything changes, where the file system can tell.
    os::reserve(fd, data.size());
    if (!os::write_at(fd, 0, data.data(), data.size())) {
        error = error_text();
        (void)os::write_at(fd, 0, old.data(), old.size());
        (void)os::set_length(fd, old_size);
        os::close(fd);
        return SaveWrite::NOT_WRITTEN;
    }
    // The new values are in the file from here on, whatever follows.
    bool done = os::set_length(fd, n) && os::flush(fd);
    if (!done) error = error_text();
    if (!os::close(fd) && done) {
        done = false;
        error = error_text();
    }
    return done ? SaveWrite::DONE : SaveWrite::WRITTEN_UNSURE;
}

}  // namespace

SaveFileRead read_save_file(const std::string& path, size_t limit) {
    SaveFileRead r;
    auto unreadable = [&r](const std::string& why) {
        r.state = SaveFileState::UNREADABLE;
        r.problem = why;
        r.bytes.clear();
        return r;
    };
    os::Handle fd = os::open_read(path);
    if (fd == os::NO_FILE) {
        if (os::last_error().fault == os::Fault::NOT_FOUND) return r;  // nothing there, a dangling link included
        r.denied = os::last_error().fault == os::Fault::DENIED;
        return unreadable(error_text());
    }
    os::Info st = os::info(fd);
    if (st.kind != os::Kind::REGULAR) {
        std::string why = st.kind == os::Kind::FOLDER    ? "it is a folder"
                          : st.kind == os::Kind::MISSING ? error_text()
                                                         : "it is not a regular file";
        os::close(fd);
        return unreadable(why);
    }
    if (os::read_only(path)) {
        os::close(fd);
        r.state = SaveFileState::READ_ONLY;
        r.problem = "it is read-only";
        return r;
    }
    r.state = SaveFileState::READABLE;
    r.bytes.resize(limit);
    size_t got = 0;
    while (got < limit) {
        int64_t n = os::read_at(fd, got, r.bytes.data() + got, limit - got);
        if (n < 0) {
            std::string why = error_text();
            os::close(fd);
            return unreadable(why);
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    os::close(fd);
    r.bytes.resize(got);
    return r;
}

std::string save_target(const std::string& path) { return os::final_target(path); }

std::string save_temporary(const std::string& target, int number) { return kit::replace_temporary(target, number); }

void remove_stale_temporary(const std::string& target) { kit::remove_stale_temporaries(target); }

SaveWrite replace_save_file(const std::string& target, const void* bytes, size_t n, std::string& error) {
    const bool has_old = os::path_info(target, true).kind == os::Kind::REGULAR;
    kit::Replaced r = kit::replace_file(target, bytes, n, error);
    // A full disk may still hold the new bytes in the old file's own room.
    if ((r == kit::Replaced::NO_FILE_BESIDE || r == kit::Replaced::NO_ROOM) && has_old) {
        error.clear();
        return overwrite_in_place(target, static_cast<const uint8_t*>(bytes), n, error);
    }
    return r == kit::Replaced::DONE ? SaveWrite::DONE : SaveWrite::NOT_WRITTEN;
}

}  // namespace korvane
