// A readable stream behind a file-layer handle (kit internal).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kit {

class Stream {
public:
    virtual ~Stream() = default;
    // Reads at most n bytes from the current position.
    virtual size_t read(void* buf, size_t n) = 0;
    virtual int64_t size() const = 0;
    // Moves to pos, clamped to 0..size().
    virtual void seek(int64_t pos) = 0;
    virtual int64_t tell() const = 0;
    bool eof = false;
};

}  // namespace kit
