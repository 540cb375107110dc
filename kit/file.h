// Files: the layer every resource load goes through, and the one way the kit and
// the shell replace a player's file. A resource path is first looked up in an
// archive standing in for one of its directories ("data.pet" for "data/..."); the
// plain file is opened only when there is no such archive. A corrupt or hostile
// archive fails to open or read, like a missing file; it never crashes or hangs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

enum SeekFrom { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

int file_open(const char* path);                   // -1 on failure
size_t file_read(int fh, void* buf, size_t n);     // bytes read, at most what remains
bool file_seek(int fh, int64_t offset, int from);  // position clamped to 0..size
int64_t file_tell(int fh);
int64_t file_size(int fh);
bool file_eof(int fh);  // true once a read has reached the end
void file_close(int fh);
// Opens, reads everything, closes.
bool read_resource(const char* path, std::vector<uint8_t>& out);

void set_archive_extension(const char* ext);
// Returns false (and keeps the previous key) for an empty string.
bool set_archive_key_string(const char* key);
std::string archive_key_string();
// Where relative resource paths start ("data/..." then means dir/data or
// dir/data.pet); empty, the default, is the current folder.
void set_data_root(const std::string& dir);
// Forgets the open archives and the lookup cache (at shutdown, or when a test
// replaces an archive); streams still open keep reading theirs.
void close_archives();

// Replacing a file whole (the save, the settings, screenshots): the bytes go to a
// new temporary file beside the target, flushed to the disk, which is then renamed
// over it and the folder flushed, so that a crash, a kill or a power cut leaves the
// old file or the new one, whole. The target keeps its mode and owner.
enum class Replaced {
    DONE,            // the new contents are in place
    NOT_WRITTEN,     // the old file is unchanged
    NO_FILE_BESIDE,  // the folder lets no file be made beside it; the old file is unchanged
    NO_ROOM,         // the disk is full; the old file is unchanged (its own room may still hold the new bytes)
};
// The reason in error unless DONE. target is the file itself (links followed).
Replaced replace_file(const std::string& target, const void* bytes, size_t n, std::string& error);
// The temporary files written beside target: target + ".tmp", then ".tmp1" ...
std::string replace_temporary(const std::string& target, int number = 0);
// Temporary files left by a replace that was killed half way (regular files only).
void remove_stale_temporaries(const std::string& target);

// The CRC-32 (IEEE 802.3, as zlib, PNG and gzip have it) of n bytes, carried on
// from crc, the value of the bytes before them (0 for none).
uint32_t crc32(uint32_t crc, const void* bytes, size_t n);

}  // namespace kit
