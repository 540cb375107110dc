#include "shell/save_lock.h"

#include "shell/save_file.h"

namespace korvane {

namespace os = kit::os;

std::string save_lock_file(const std::string& path) { return save_target(path) + ".lock"; }

SaveLock::Result SaveLock::take(const std::string& path) {
    release();
    const std::string target = save_target(path);
    os::Lock r = os::lock_exclusive(target + ".lock", handle_);
    if (r == os::Lock::FAILED && os::last_error().fault == os::Fault::DENIED &&
        os::path_info(target, true).kind == os::Kind::REGULAR)
        r = os::lock_exclusive(target, handle_);
    if (r == os::Lock::BUSY) return BUSY;
    if (r == os::Lock::FAILED) return UNLOCKED;
    // Only the owner may do this: a temporary file of another running copy is its
    // save in the making.
    remove_stale_temporary(target);
    return HELD;
}

void SaveLock::release() {
    if (handle_ != os::NO_FILE) (void)os::close(handle_);
    handle_ = os::NO_FILE;
}

}  // namespace korvane
