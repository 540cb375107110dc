// The console of a window program on Windows. korvane.exe has none of its own, so
// that a double-click shows the game alone; started from cmd or PowerShell, its
// usage, its timing report and its messages still belong in that console.
//
// The game writes UTF-8. A console shows a narrow write in its own code page (437,
// 932 ...), and the C runtime may split a write into single bytes, so the streams
// bound for the console go through a pipe to a thread that writes them as UTF-16
// (WriteConsoleW): any path reads correctly, and the console's code page is left alone.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "kit/os.h"

namespace kit::os {

namespace {

struct ConsoleOut {
    HANDLE console = INVALID_HANDLE_VALUE;
    HANDLE pipe_out = nullptr;  // read by the thread
    std::thread writer;
    bool carries_output = false;  // standard output goes to the console
    bool carries_errors = false;  // standard error goes to the console
};

ConsoleOut g_console;

// A stream the runtime already has a file, a pipe or a device other than the console
// for (korvane.exe > out.txt, 2> nul, a pipe from a script) was sent there on purpose
// and stays. Asked once attached: a console handle handed down answers as one then.
bool directed_elsewhere(FILE* stream) {
    int fd = _fileno(stream);
    if (fd < 0) return false;
    intptr_t h = _get_osfhandle(fd);
    if (h == -1 || h == -2) return false;  // -2: the runtime's "no handle" in a window program
    DWORD mode = 0;
    HANDLE handle = reinterpret_cast<HANDLE>(h);
    return GetFileType(handle) != FILE_TYPE_UNKNOWN && !GetConsoleMode(handle, &mode);
}

// The length of the bytes that end in a whole UTF-8 character; the rest waits for
// the next read.
size_t whole_characters(const std::string& s) {
    size_t n = s.size();
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
        unsigned char c = static_cast<unsigned char>(s[n - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    return n;
}

void write_wide(const std::string& bytes) {
    if (bytes.empty()) return;
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), w.data(), n);
    DWORD done = 0;
    WriteConsoleW(g_console.console, w.data(), static_cast<DWORD>(w.size()), &done, nullptr);
}

void copy_to_console() {
    std::string pending;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(g_console.pipe_out, buf, sizeof buf, &got, nullptr) && got > 0) {
        pending.append(buf, got);
        size_t whole = whole_characters(pending);
        write_wide(pending.substr(0, whole));
        pending.erase(0, whole);
    }
    write_wide(pending);  // a cut character shows as one replacement mark
}

// At exit: the streams closed, so that the thread reads the end of the pipe after
// the last byte, and waited for.
void finish_console_output() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (g_console.carries_output) _close(_fileno(stdout));
    if (g_console.carries_errors) _close(_fileno(stderr));
    if (g_console.writer.joinable()) g_console.writer.join();
}

void send_through(FILE* stream, int pipe_fd) {
    std::freopen("NUL", "w", stream);  // binds the stream to a descriptor, then moves that one
    _dup2(pipe_fd, _fileno(stream));
    _setmode(_fileno(stream), _O_BINARY);
    std::setvbuf(stream, nullptr, _IONBF, 0);  // in the order written, at once
}

}  // namespace

void use_parent_console() {
    // Started from Explorer, a shortcut or a menu there is no console to attach to.
    // Some starters hand theirs down already (wine's cmd does): the same console.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
    const bool out = directed_elsewhere(stdout), err = directed_elsewhere(stderr);
    if (out && err) return;
    ConsoleOut& c = g_console;
    c.console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
    HANDLE pipe_in = nullptr;
    if (c.console == INVALID_HANDLE_VALUE || !CreatePipe(&c.pipe_out, &pipe_in, nullptr, 0)) return;
    int pipe_fd = _open_osfhandle(reinterpret_cast<intptr_t>(pipe_in), _O_WRONLY | _O_BINARY);
    if (pipe_fd < 0) return;
    if (!out) send_through(stdout, pipe_fd);
    if (!err) send_through(stderr, pipe_fd);
    _close(pipe_fd);  // the streams hold their own copies
    c.carries_output = !out;
    c.carries_errors = !err;
    if (!out) SetStdHandle(STD_OUTPUT_HANDLE, c.console);
    if (!err) SetStdHandle(STD_ERROR_HANDLE, c.console);
    c.writer = std::thread(copy_to_console);
    std::atexit(finish_console_output);
}

bool error_is_terminal() {
    DWORD mode = 0;
    return g_console.carries_errors || GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace kit::os
