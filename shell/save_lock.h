// One copy of the game per save: the copy that writes a save holds a lock on it
// from before the save is read until after the last write. The lock is a small
// file beside the save ("KORVANE_SCORE.dat.lock"), which the system unlocks when
// the process ends in any way, so a crash never leaves a stale lock; in a folder
// where nothing can be created, the save file itself (then only ever written in
// place) carries it.
#pragma once

#include <string>

#include "kit/os.h"

namespace korvane {

class SaveLock {
public:
    enum Result {
        HELD,      // this copy owns the save; what a killed save left beside it is removed
        BUSY,      // another running copy owns it: this one must write nothing
        UNLOCKED,  // no lock could be made (a folder that takes no file): played as before
    };
    SaveLock() = default;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock() { release(); }

    // The lock for the save at path (links followed).
    Result take(const std::string& path);
    void release();

private:
    kit::os::Handle handle_ = kit::os::NO_FILE;
};

// The lock file of the save at path.
std::string save_lock_file(const std::string& path);

}  // namespace korvane
