/*
 * Checks a media file's size before it is read, and keeps refusal reasons in one map keyed by the
 * path exactly as given.
 */
#include "kit/limits.h"

#include <map>

#include "kit/file.h"

namespace kit {

namespace {

std::map<std::string, std::string>& refusals() {
    static std::map<std::string, std::string> kept;
    return kept;
}

}  // namespace

// A later reason for the same path replaces the earlier one.
void note_refused(const std::string& path, const std::string& why) { refusals()[path] = why; }

std::string refusal_of(const std::string& path) {
    // Looks up with find, since [] would add an empty entry.
    auto it = refusals().find(path);
    return it == refusals().end() ? std::string() : it->second;
}

bool media_file_size_allowed(const char* path) {
    const int fh = file_open(path);
    if (fh < 0) return true;  // the read that follows reports it missing
    const int64_t size = file_size(fh);
    file_close(fh);
    if (size <= MAX_MEDIA_FILE_BYTES) return true;
    // The shift turns bytes into MB: 8388608 >> 20 gives "over 8 MB".
    note_refused(path, "over " + std::to_string(MAX_MEDIA_FILE_BYTES >> 20) + " MB");
    return false;
}

}  // namespace kit
