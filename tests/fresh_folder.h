// A new, empty folder under the system's temporary folder, for one test's files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <random>
#else
#include <unistd.h>
#endif

inline std::filesystem::path fresh_temp_folder(const std::string& stem) {
    std::filesystem::path base = std::filesystem::temp_directory_path();
#ifdef _WIN32
    // No mkdtemp here: a random name, taken only when no folder had it.
    std::random_device rd;
    for (;;) {
        std::filesystem::path p = base / (stem + "-" + std::to_string(rd()));
        if (std::filesystem::create_directory(p)) return p;
    }
#else
    std::string tmpl = (base / (stem + "-XXXXXX")).string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    return mkdtemp(buf.data());
#endif
}
