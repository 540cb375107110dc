// Building a version 6 archive from a folder tree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/file/archive_key.h"

namespace pet {

struct Node {
    std::string name;  // bytes of the file name as on disk
    bool directory = false;
    std::vector<uint8_t> data;
    uint64_t written_time = 0;   // Windows file time
    std::vector<Node> children;  // sorted by name
};

// The folder and everything below it; false with a message in error.
bool read_tree(const std::filesystem::path& dir, Node& root, std::string& error);

struct WriteOptions {
    kit::ArchiveKey key{};
    bool store = false;  // never pack
};

struct WriteStats {
    size_t files = 0;
    size_t directories = 0;
    size_t packed_files = 0;
    uint64_t data_bytes = 0;    // contents of all files
    uint64_t stored_bytes = 0;  // what the data area holds
};

std::vector<uint8_t> write_archive(const Node& root, const WriteOptions& options, WriteStats* stats = nullptr);

}  // namespace pet
