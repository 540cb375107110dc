// The operating system on Linux and other POSIX systems, and in a web page
// (emscripten's POSIX layer, its files kept in IndexedDB). Where the two differ, in
// making a write last, the other half is os_posix_disk.cpp or os_web.cpp.
#include "kit/os.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/os/posix_fail.h"

namespace kit::os {

namespace {

// Carries out the file, path, process and stop-signal calls directly through POSIX. Failures come
// back in the return value, and the reason goes into this one record per thread, so a failure on
// another thread can't overwrite it. Nothing here clears the record on success, so it means
// something only right after a call has reported failure. Stop signals take a separate path: once
// the handler is installed, a signal merely sets a flag, which the program has to poll.
thread_local Error t_error;

// Folds several errno values into the few cases a caller can act on: a read-only file system
// counts as DENIED, a spent quota as NO_SPACE. ENOTDIR, for one, becomes OTHER, and only the text
// kept beside it tells more.
Fault fault_of(int e) {
    switch (e) {
    case ENOENT: return Fault::NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return Fault::DENIED;
    case EEXIST: return Fault::EXISTS;
    case ENOSPC:
    case EDQUOT: return Fault::NO_SPACE;
    default: return Fault::OTHER;
    }
}

Info info_of(const struct stat& st) {
    Info i;
    i.kind = S_ISREG(st.st_mode)   ? Kind::REGULAR
             : S_ISDIR(st.st_mode) ? Kind::FOLDER
             : S_ISLNK(st.st_mode) ? Kind::LINK
                                   : Kind::OTHER;
    // Only a regular file gets a size; for a folder, link or device the field keeps its default.
    if (i.kind == Kind::REGULAR) i.size = static_cast<uint64_t>(st.st_size);
    i.modified = static_cast<int64_t>(st.st_mtime);
    return i;
}

}  // namespace

const Error& last_error() { return t_error; }

void record_error(int e) {
    t_error.fault = fault_of(e);
    t_error.text = std::strerror(e);
}

Handle open_read(const std::string& path) {
    // O_NONBLOCK keeps the open from hanging on a pipe that has no writer; O_CLOEXEC keeps the
    // descriptor out of programs started by exec.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return fd < 0 ? failed(NO_FILE) : fd;
}

Handle open_in_place(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return fd < 0 ? failed(NO_FILE) : fd;
}

Handle create_new(const std::string& path) {
    // O_EXCL with O_NOFOLLOW: a link, a pipe or anything else at the name fails
    // the call instead of being opened.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    return fd < 0 ? failed(NO_FILE) : fd;
}

Handle open_write(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0644);
    return fd < 0 ? failed(NO_FILE) : fd;
}

// The file is created if absent and never truncated. The lock belongs to the open descriptor, so
// the caller must keep out open for as long as it needs the lock. Under emscripten no lock is
// taken and a successful open alone gives HELD.
Lock lock_exclusive(const std::string& path, Handle& out) {
    out = NO_FILE;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return failed(Lock::FAILED);
#ifndef __EMSCRIPTEN__
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno. BUSY is an expected answer and records no
        // error.
        int e = errno;
        ::close(fd);
        return e == EWOULDBLOCK ? Lock::BUSY : failed(Lock::FAILED, e);
    }
#endif
    out = fd;
    return Lock::HELD;
}

Info info(Handle h) {
    struct stat st;
    if (::fstat(fd_of(h), &st) != 0) return failed(Info{});
    return info_of(st);
}

Info path_info(const std::string& path, bool follow_links) {
    struct stat st;
    int r = follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (r != 0) return failed(Info{});
    return info_of(st);
}

// May return fewer bytes than asked, and 0 at the end of the file; a signal that interrupts the
// read only causes another try.
int64_t read_at(Handle h, uint64_t offset, void* buf, size_t n) {
    for (;;) {
        ssize_t r = ::pread(fd_of(h), buf, n, static_cast<off_t>(offset));
        if (r >= 0) return r;
        if (errno != EINTR) return failed(int64_t{-1});
    }
}

// Loops until all is written: if 4 of 10 bytes go out, the next pass writes 6 from p + 4 at offset
// + 4. A failure partway leaves the earlier bytes in the file.
bool write_at(Handle h, uint64_t offset, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        ssize_t w = ::pwrite(fd_of(h), p, n, static_cast<off_t>(offset));
        if (w < 0 && errno == EINTR) continue;
        // A short write (a full disk) sets no errno of its own.
        if (w <= 0) return failed(false, w < 0 ? errno : ENOSPC);
        p += w;
        offset += static_cast<uint64_t>(w);
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool set_length(Handle h, uint64_t n) { return ::ftruncate(fd_of(h), static_cast<off_t>(n)) == 0 || failed(false); }

bool close(Handle h) { return ::close(fd_of(h)) == 0 || failed(false); }

// Best effort: failures are dropped, and a missing from leaves the file as it was. The mode comes
// last because a change of owner can clear the set-ID bits.
void copy_owner_and_mode(Handle h, const std::string& from) {
    struct stat old, now;
    if (::stat(from.c_str(), &old) != 0) return;
    int fd = fd_of(h);
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        // Only root may give the file away; an ordinary player may still keep its group.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    (void)::fchmod(fd, old.st_mode & 07777);
}

bool read_only(const std::string& path) {
    struct stat st;
    // Root may write anything, so only the mode bits say that the player made it read-only.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ((st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0);
}

// Leaves to untouched on failure, which includes a path that is not a link. readlink adds no
// terminating zero, so the length it returns sets the end of the string.
bool link_target(const std::string& path, std::string& to) {
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t len = ::readlink(path.c_str(), buf.data(), buf.size() - 1);
    if (len <= 0) return failed(false);
    to.assign(buf.data(), static_cast<size_t>(len));
    return true;
}

bool is_absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// "a.txt" gives ".", "/a" gives "/", and "/x/y" gives "/x".
std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool remove_file(const std::string& path) { return ::unlink(path.c_str()) == 0 || failed(false); }

// rename swaps the name in one step, so to is seen as either the old file or the new one. Both
// must be on the same file system, and a link at to is itself replaced, not followed.
bool replace(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 || failed(false);
}

bool make_folders(const std::string& folder) {
    // For "/a/b" this makes "/a", then "/a/b". Starting at 1 skips the leading slash, which would
    // otherwise yield an empty name.
    for (size_t pos = folder.find('/', 1);; pos = folder.find('/', pos + 1)) {
        std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return failed(false);
        if (pos == std::string::npos) break;
    }
    // EEXIST was accepted above even if a plain file holds the name, so the end result is checked
    // here. That stat sets no errno when it succeeds, hence the explicit ENOTDIR.
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return failed(false);
    return S_ISDIR(st.st_mode) || failed(false, ENOTDIR);
}

std::vector<std::string> arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

std::string current_folder() {
    std::vector<char> buf(PATH_MAX + 1);
    return ::getcwd(buf.data(), buf.size()) ? buf.data() : failed(std::string());
}

bool change_folder(const std::string& folder) { return ::chdir(folder.c_str()) == 0 || failed(false); }

std::string program_path() {
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : failed(std::string());
}

// An unset variable and an empty one look the same to callers.
std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string home_folder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    struct passwd pw, *found = nullptr;
    char buf[4096];
    // found->pw_dir points into buf, so it is copied into the returned string before buf goes
    // away.
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) return found->pw_dir;
    return "";
}

std::string player_app_folder() { return ""; }

bool installed_copy() { return false; }

bool windows_places() { return false; }

std::string locale_name() {
    // In order of precedence; an empty LC_ALL falls through to the next name.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v = environment(name);
        if (!v.empty()) return v;
    }
    return "";
}

int64_t process_id() { return ::getpid(); }

bool error_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

std::string shown_path(const std::string& path) { return path; }

void use_parent_console() {}

namespace {

// A signal handler may safely write only a few kinds of object; volatile sig_atomic_t is one of
// them.
volatile std::sig_atomic_t g_stop = 0;

const int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void on_stop_signal(int sig) {
    if (g_stop) {
        // The player insists: no save, the signal's own default ending.
        std::signal(sig, SIG_DFL);
        // The signal is blocked while its handler runs, so this one stays pending and ends the
        // process once the handler returns.
        std::raise(sig);
        return;
    }
    g_stop = 1;
}

}  // namespace

void catch_stop_requests() {
    struct sigaction sa = {};
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    // Interrupted system calls that can be restarted resume instead of failing with EINTR, so a
    // blocked read won't itself reveal the stop.
    sa.sa_flags = SA_RESTART;
    for (int sig : stop_signals) {
        struct sigaction old = {};
        // A signal already ignored at startup stays ignored, as SIGHUP is under nohup.
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(sig, &sa, nullptr);
    }
}

bool stop_requested() { return g_stop != 0; }

}  // namespace kit::os
