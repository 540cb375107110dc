// Making writes last on a POSIX system's disk: room reserved ahead, files and
// folders flushed with fsync.
#include <fcntl.h>
#include <unistd.h>

#include "kit/os.h"
#include "kit/os/posix_fail.h"

namespace kit::os {

void reserve(Handle h, uint64_t n) {
#ifdef FALLOC_FL_KEEP_SIZE
    (void)::fallocate(fd_of(h), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(n));
#else
    (void)h, (void)n;
#endif
}

bool flush(Handle h) { return ::fsync(fd_of(h)) == 0 || failed(false); }

void flush_folder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace kit::os
