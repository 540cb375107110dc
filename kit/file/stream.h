// A readable stream behind a file-layer handle (kit internal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

// No resource of the game comes near this (the largest is about 1 MB); a file or
// archive entry that says it is larger fails to open, like a missing one, before
// anything is allocated or unpacked for it.
constexpr uint64_t MAX_RESOURCE_BYTES = uint64_t{64} << 20;

class Stream {
public:
    virtual ~Stream() = default;
    // Reads at most n bytes from the current position.
    virtual size_t read(void* buf, size_t n) = 0;
    virtual int64_t size() const = 0;
    // Moves to pos, clamped to 0..size().
    virtual void seek(int64_t pos) = 0;
    virtual int64_t tell() const = 0;
    // A stream that already holds its whole contents in memory hands them over
    // (unread, position 0) instead of having them copied out; false otherwise.
    virtual bool take_all(std::vector<uint8_t>& out) {
        (void)out;
        return false;
    }
    bool eof = false;
};

}  // namespace kit
