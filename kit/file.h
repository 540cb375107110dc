// The file layer every resource load goes through. A resource path is first looked
// up in an archive standing in for one of its directories ("data.pet" for
// "data/..."); the plain file is opened only when there is no such archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

enum SeekFrom { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

int file_open(const char* path);  // -1 on failure
size_t file_read(int fh, void* buf, size_t n);  // bytes read, at most what remains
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

}  // namespace kit
