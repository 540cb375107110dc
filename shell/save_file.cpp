#include "shell/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace korvane {

namespace {

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A short write (a full disk) sets no errno of its own; report it as one.
bool write_all_at(int fd, const uint8_t* data, size_t n, size_t& done) {
    done = 0;
    while (done < n) {
        errno = 0;
        ssize_t w = ::pwrite(fd, data + done, n - done, static_cast<off_t>(done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (errno == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

void keep_mode_and_owner(int fd, const struct stat& old) {
    struct stat now;
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        // Only root may give the file away; an ordinary player may still keep its group.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    (void)::fchmod(fd, old.st_mode & 07777);
}

// After the rename the folder holds the new name; flushed, a power cut cannot
// bring the old file back or leave none.
void sync_folder(const std::string& target) {
    int fd = ::open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

bool fail(std::string& error, int code) {
    error = std::strerror(code);
    return false;
}

// A folder that lets the player change the file but create none beside it. The
// old bytes are overwritten first and the file cut to length after, never the
// other way round: a kill in between leaves the new values (a shorter file is
// padded with spaces, which the reader skips), and a failed write puts the old
// bytes back.
bool overwrite_in_place(const std::string& target, const uint8_t* bytes, size_t n, std::string& error) {
    int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(error, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(error, EINVAL);
    }
    const size_t old_size = static_cast<size_t>(st.st_size);
    std::vector<uint8_t> data(bytes, bytes + n);
    if (old_size > n) data.resize(std::min<size_t>(old_size, 4096), ' ');
    std::vector<uint8_t> old(std::min(old_size, data.size()));
    if (!old.empty() && ::pread(fd, old.data(), old.size(), 0) != static_cast<ssize_t>(old.size())) {
        int e = errno ? errno : EIO;
        ::close(fd);
        return fail(error, e);
    }
    // Room for a longer file first, so that a full disk fails before anything changes.
    if (data.size() > old_size && ::fallocate(fd, 0, 0, static_cast<off_t>(data.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        int e = errno;
        ::close(fd);
        return fail(error, e);
    }
    size_t done = 0;
    bool ok = write_all_at(fd, data.data(), data.size(), done);
    int e = errno;
    if (!ok) {
        size_t undo = 0;
        (void)write_all_at(fd, old.data(), std::min(done, old.size()), undo);
        (void)::ftruncate(fd, static_cast<off_t>(old_size));
    } else if (::ftruncate(fd, static_cast<off_t>(n)) != 0 || ::fsync(fd) != 0) {
        ok = false;
        e = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    return ok || fail(error, e);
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
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return r;  // nothing there, a dangling link included
        return unreadable(std::strerror(errno));
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        int e = errno;
        ::close(fd);
        return unreadable(std::strerror(e));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return unreadable(S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file");
    }
    // Root may write anything, so only the mode bits say that the player made it
    // read-only.
    if ((st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0) {
        ::close(fd);
        r.state = SaveFileState::READ_ONLY;
        r.problem = "it is read-only";
        return r;
    }
    r.state = SaveFileState::READABLE;
    r.bytes.resize(limit);
    size_t got = 0;
    while (got < limit) {
        ssize_t n = ::read(fd, r.bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int e = errno;
            ::close(fd);
            return unreadable(std::strerror(e));
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    r.bytes.resize(got);
    return r;
}

std::string save_target(const std::string& path) {
    std::string cur = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(cur.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return cur;
        std::vector<char> buf(PATH_MAX + 1);
        ssize_t len = ::readlink(cur.c_str(), buf.data(), buf.size() - 1);
        if (len <= 0) return cur;
        std::string to(buf.data(), static_cast<size_t>(len));
        cur = to[0] == '/' ? to : folder_of(cur) + "/" + to;
    }
    return cur;
}

std::string save_temporary(const std::string& target) { return target + ".tmp"; }

void remove_stale_temporary(const std::string& target) {
    std::string tmp = save_temporary(target);
    struct stat st;
    if (::lstat(tmp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) (void)::unlink(tmp.c_str());
}

bool replace_save_file(const std::string& target, const void* bytes, size_t n, std::string& error) {
    const auto* data = static_cast<const uint8_t*>(bytes);
    struct stat old;
    const bool has_old = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // A temporary file beside it, flushed, then renamed over it: an interrupted
    // save leaves the old file whole.
    std::string tmp = save_temporary(target);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        int e = errno;
        if ((e == EACCES || e == EPERM) && has_old) return overwrite_in_place(target, data, n, error);
        return fail(error, e);
    }
    if (has_old) keep_mode_and_owner(fd, old);
    size_t done = 0;
    bool ok = write_all_at(fd, data, n, done) && ::fsync(fd) == 0;
    int e = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return fail(error, e);
    }
    sync_folder(target);
    return true;
}

}  // namespace korvane
