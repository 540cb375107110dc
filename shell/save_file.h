// The save file on disk: reading it without trusting what stands at its path,
// and replacing it so that a crash, a kill or a power cut leaves the old file or
// the new one, whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

enum class SaveFileState {
    ABSENT,      // nothing there: a first run
    READABLE,    // a regular file the player may replace
    READ_ONLY,   // the player made it read-only: loaded as a first run, never replaced
    UNREADABLE,  // no read permission, an I/O error, a folder or a pipe in its place
};

struct SaveFileRead {
    SaveFileState state = SaveFileState::ABSENT;
    std::vector<uint8_t> bytes;  // READABLE only, at most `limit` bytes
    std::string problem;         // what is wrong, for READ_ONLY and UNREADABLE
    bool denied = false;         // UNREADABLE for want of permission (else: what stands there, or its path)
};

// Never blocks: a pipe or a device at the path is refused, not opened for reading.
SaveFileRead read_save_file(const std::string& path, size_t limit);

// The file that a save replaces: the path with its symbolic links followed, even
// to a target that does not exist yet.
std::string save_target(const std::string& path);

// The temporary files a save writes beside the target before renaming it: the
// first name is target + ".tmp", the next ones are numbered (".tmp1" ...).
std::string save_temporary(const std::string& target, int number = 0);

// Temporary files left by a save that was killed half way (regular files only).
// Only the holder of the save's lock may call it (shell/save_lock.h).
void remove_stale_temporary(const std::string& target);

enum class SaveWrite {
    DONE,            // the new contents are in place, flushed
    NOT_WRITTEN,     // the old file is unchanged
    WRITTEN_UNSURE,  // overwritten in place, but cutting it to length or flushing it failed
};
// Writes bytes as the new contents of target, keeping its mode and owner; the
// reason in error unless DONE. Also the settings file's writer.
SaveWrite replace_save_file(const std::string& target, const void* bytes, size_t n, std::string& error);

}  // namespace korvane
