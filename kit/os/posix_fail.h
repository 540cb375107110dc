// How the POSIX side of the OS face records a failure (kit internal, for the
// files of kit/os/ that make up that side).
#pragma once

#include <cerrno>

#include "kit/os.h"

namespace kit::os {

// Keeps errno (or e) as this thread's last error.
void record_error(int e);

// Records errno (or e); returns what a failed call returns.
template <typename T>
T failed(T result, int e = errno) {
    record_error(e);
    return result;
}

inline int fd_of(Handle h) { return static_cast<int>(h); }

}  // namespace kit::os
