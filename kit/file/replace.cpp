// Replacing a player's file whole: the save, the settings and screenshots.
#include <string>

#include "kit/file.h"
#include "kit/os.h"

namespace kit {

namespace {

// How many temporary names a replace tries: something left standing at one (a
// folder, a pipe) moves it on to the next.
constexpr int TEMPORARY_NAMES = 10;

std::string error_text() { return os::last_error().text; }

}  // namespace

std::string replace_temporary(const std::string& target, int number) {
    return target + ".tmp" + (number > 0 ? std::to_string(number) : "");
}

void remove_stale_temporaries(const std::string& target) {
    // Only regular files: whatever else stands there is not ours to remove.
    for (int i = 0; i < TEMPORARY_NAMES; ++i) {
        std::string tmp = replace_temporary(target, i);
        if (os::path_info(tmp, false).kind == os::Kind::REGULAR) (void)os::remove_file(tmp);
    }
}

Replaced replace_file(const std::string& target, const void* bytes, size_t n, std::string& error) {
    const bool has_old = os::path_info(target, true).kind == os::Kind::REGULAR;
    // A temporary file beside it, flushed, then put in its place: an interrupted
    // write leaves the old file whole. The temporary file is always a new one, so
    // nothing that stands at its name (a pipe, a link) is ever opened.
    std::string tmp;
    os::Handle fd = os::NO_FILE;
    for (int i = 0; i < TEMPORARY_NAMES && fd == os::NO_FILE; ++i) {
        tmp = replace_temporary(target, i);
        fd = os::create_new(tmp);
        if (fd == os::NO_FILE && os::last_error().fault != os::Fault::EXISTS) break;
    }
    if (fd == os::NO_FILE) {
        error = error_text();
        const os::Fault fault = os::last_error().fault;
        return fault == os::Fault::DENIED     ? Replaced::NO_FILE_BESIDE
               : fault == os::Fault::NO_SPACE ? Replaced::NO_ROOM
                                              : Replaced::NOT_WRITTEN;
    }
    if (has_old) os::copy_owner_and_mode(fd, target);
    os::Fault fault = os::Fault::NONE;
    auto failed = [&] {
        error = error_text();
        fault = os::last_error().fault;
        return false;
    };
    bool ok = (os::write_at(fd, 0, bytes, n) && os::flush(fd)) || failed();
    if (!os::close(fd) && ok) ok = failed();
    if (ok && !os::replace(tmp, target)) ok = failed();
    if (!ok) {
        (void)os::remove_file(tmp);
        return fault == os::Fault::NO_SPACE ? Replaced::NO_ROOM : Replaced::NOT_WRITTEN;
    }
    os::flush_folder(os::folder_of(target));
    return Replaced::DONE;
}

}  // namespace kit
