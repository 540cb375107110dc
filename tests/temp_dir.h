// A fresh, empty folder for one test's files, removed with everything in it
// when the test is done; and the bytes of the files in it.
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <random>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

// A new folder under the system's temporary folder, its name starting with stem.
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
    if (!mkdtemp(buf.data()))
        throw std::filesystem::filesystem_error("mkdtemp", tmpl, std::error_code(errno, std::generic_category()));
    return buf.data();
#endif
}

struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& stem = "korvane-test") : path(fresh_temp_folder(stem)) {}
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        // A test may have taken the rights away to see the game cope.
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

#ifndef _WIN32
// Runs fn in a child process as an ordinary user (root ignores file permissions)
// and returns its exit code; the folder must let that user in.
inline int run_unprivileged(const std::function<int()>& fn) {
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        _exit(fn());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#else
// The read-only attribute binds every user alike: nothing to give up.
inline int run_unprivileged(const std::function<int()>& fn) { return fn(); }
#endif

inline std::vector<uint8_t> read_bytes(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

inline std::string read_text(const std::string& file) {
    auto b = read_bytes(file);
    return std::string(b.begin(), b.end());
}

inline void write_bytes(const std::string& file, const std::vector<uint8_t>& bytes) {
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
