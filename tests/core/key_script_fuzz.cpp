// libFuzzer target: any bytes as a key script, given whole and read from a file as
// a run plays it. Both ways agree, frame by frame, and neither crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shell/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    korvane::KeyScript whole, file;
    std::string error_whole, error_file;
    const bool ok = whole.parse(text, error_whole);
    char path[] = "/tmp/korvane-key-fuzz-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return 0;
    const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    const bool loaded = written && file.load(path, error_file);
    unlink(path);
    if (!written) return 0;
    if (ok != loaded) std::abort();
    if (!ok) return 0;
    uint8_t a[256], b[256];
    for (int64_t frame = 1; frame <= 2000; ++frame) {
        whole.keys_for_frame(frame, a);
        file.keys_for_frame(frame, b);
        if (std::memcmp(a, b, 256) != 0) std::abort();
    }
    return 0;
}
