// The operating system on Windows. The game's paths are UTF-8 with "/" or "\";
// every call here takes them as UTF-16, and the paths handed back use "/".
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// shellapi.h needs what windows.h defines first.
#include <shellapi.h>

#include <atomic>
#include <cwchar>
#include <vector>

#include "kit/os.h"

namespace kit::os {

namespace {

thread_local Error t_error;

std::wstring wide(const std::string& s) {
    if (s.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string narrow(const wchar_t* w, size_t len) {
    if (len == 0) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, w, static_cast<int>(len), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w, static_cast<int>(len), s.data(), n, nullptr, nullptr);
    return s;
}

// A path handed back to the game: UTF-8 with "/" between its parts.
std::string game_path(const wchar_t* w, size_t len) {
    std::string s = narrow(w, len);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

Fault fault_of(DWORD e) {
    switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return Fault::NOT_FOUND;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return Fault::DENIED;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return Fault::EXISTS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return Fault::NO_SPACE;
    default: return Fault::OTHER;
    }
}

// Records GetLastError() (or e) as this thread's last error; returns what a failed call returns.
template <typename T>
T failed(T result, DWORD e = GetLastError()) {
    t_error.fault = fault_of(e);
    wchar_t* text = nullptr;
    DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, e, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    while (n > 0 && (text[n - 1] == L'\n' || text[n - 1] == L'\r' || text[n - 1] == L'.')) --n;
    t_error.text = n > 0 ? narrow(text, n) : "error " + std::to_string(e);
    if (text) LocalFree(text);
    return result;
}

HANDLE handle_of(Handle h) { return reinterpret_cast<HANDLE>(h); }

Handle handle(HANDLE h) { return h == INVALID_HANDLE_VALUE ? failed(NO_FILE) : reinterpret_cast<Handle>(h); }

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// FILE_FLAG_BACKUP_SEMANTICS lets a folder open too, so that info() can say what it is.
HANDLE open_existing(const std::string& path, DWORD access) {
    return CreateFileW(wide(path).c_str(), access, SHARE_ALL, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

int64_t unix_seconds(const FILETIME& t) {
    uint64_t ticks = (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return static_cast<int64_t>(ticks / 10000000ull) - 11644473600ll;
}

OVERLAPPED at(uint64_t offset) {
    OVERLAPPED o = {};
    o.Offset = static_cast<DWORD>(offset);
    o.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return o;
}

bool drive_root(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

const Error& last_error() { return t_error; }

Handle open_read(const std::string& path) { return handle(open_existing(path, GENERIC_READ)); }

Handle open_in_place(const std::string& path) { return handle(open_existing(path, GENERIC_READ | GENERIC_WRITE)); }

Handle create_new(const std::string& path) {
    // CREATE_NEW fails for anything standing at the name, a link included.
    return handle(CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
}

Handle open_write(const std::string& path) {
    return handle(CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
}

Lock lock_exclusive(const std::string& path, Handle& out) {
    out = NO_FILE;
    HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return failed(Lock::FAILED);
    OVERLAPPED whole = {};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        DWORD e = GetLastError();
        CloseHandle(h);
        return e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING ? Lock::BUSY : failed(Lock::FAILED, e);
    }
    out = reinterpret_cast<Handle>(h);
    return Lock::HELD;
}

Info info(Handle h) {
    Info i;
    DWORD type = GetFileType(handle_of(h));
    if (type != FILE_TYPE_DISK) {
        if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) return failed(i);
        i.kind = Kind::OTHER;  // a console, a pipe, NUL or another device
        return i;
    }
    BY_HANDLE_FILE_INFORMATION fi;
    if (!GetFileInformationByHandle(handle_of(h), &fi)) return failed(i);
    i.kind = (fi.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::FOLDER : Kind::REGULAR;
    if (i.kind == Kind::REGULAR) i.size = (static_cast<uint64_t>(fi.nFileSizeHigh) << 32) | fi.nFileSizeLow;
    i.modified = unix_seconds(fi.ftLastWriteTime);
    return i;
}

Info path_info(const std::string& path, bool follow_links) {
    if (!follow_links) {
        DWORD a = GetFileAttributesW(wide(path).c_str());
        if (a == INVALID_FILE_ATTRIBUTES) return failed(Info{});
        if (a & FILE_ATTRIBUTE_REPARSE_POINT) {
            Info i;
            i.kind = Kind::LINK;
            return i;
        }
    }
    // Opened without asking for access: a locked file still answers, a device says what it is.
    HANDLE h = open_existing(path, 0);
    if (h == INVALID_HANDLE_VALUE) return failed(Info{});
    Info i = info(reinterpret_cast<Handle>(h));
    CloseHandle(h);
    return i;
}

int64_t read_at(Handle h, uint64_t offset, void* buf, size_t n) {
    DWORD want = n > 0x40000000u ? 0x40000000u : static_cast<DWORD>(n);
    DWORD got = 0;
    OVERLAPPED o = at(offset);
    if (ReadFile(handle_of(h), buf, want, &got, &o)) return got;
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    return failed(int64_t{-1});
}

bool write_at(Handle h, uint64_t offset, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        DWORD want = n > 0x40000000u ? 0x40000000u : static_cast<DWORD>(n);
        DWORD done = 0;
        OVERLAPPED o = at(offset);
        if (!WriteFile(handle_of(h), p, want, &done, &o)) return failed(false);
        if (done == 0) return failed(false, ERROR_DISK_FULL);
        p += done;
        offset += done;
        n -= done;
    }
    return true;
}

void reserve(Handle, uint64_t) {}

bool set_length(Handle h, uint64_t n) {
    FILE_END_OF_FILE_INFO end = {};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(n);
    return SetFileInformationByHandle(handle_of(h), FileEndOfFileInfo, &end, sizeof end) || failed(false);
}

bool flush(Handle h) { return FlushFileBuffers(handle_of(h)) || failed(false); }

bool close(Handle h) { return CloseHandle(handle_of(h)) || failed(false); }

void copy_owner_and_mode(Handle, const std::string&) {}

bool read_only(const std::string& path) {
    DWORD a = GetFileAttributesW(wide(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY) && (a & FILE_ATTRIBUTE_READONLY);
}

// Symbolic links are rare on Windows and need rights to make: a link is written
// over like a file, not followed.
bool link_target(const std::string&, std::string&) { return failed(false, ERROR_NOT_SUPPORTED); }

bool is_absolute(const std::string& path) {
    if (!path.empty() && separator(path[0])) return true;
    return drive_root(path) && path.size() >= 3 && separator(path[2]);
}

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return drive_root(path) ? path.substr(0, 2) : ".";
    if (slash == 0 || (slash == 2 && drive_root(path))) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

bool remove_file(const std::string& path) { return DeleteFileW(wide(path).c_str()) || failed(false); }

bool replace(const std::string& from, const std::string& to) {
    // A target with the read-only attribute refuses the move: the player's choice holds.
    return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           failed(false);
}

void flush_folder(const std::string&) {}  // MOVEFILE_WRITE_THROUGH has done it

bool make_folders(const std::string& folder) {
    // Past a drive ("C:/") or a share ("//server/share/"), which are never made.
    size_t start = drive_root(folder) ? 3 : 1;
    if (folder.size() > 2 && separator(folder[0]) && separator(folder[1])) {
        size_t server = folder.find_first_of("/\\", 2);
        start = server == std::string::npos ? folder.size() : folder.find_first_of("/\\", server + 1);
    }
    for (size_t pos = folder.find_first_of("/\\", start);; pos = folder.find_first_of("/\\", pos + 1)) {
        std::string part = folder.substr(0, pos);
        if (!part.empty() && !separator(part.back()) && !CreateDirectoryW(wide(part).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return failed(false);
        if (pos == std::string::npos) break;
    }
    DWORD a = GetFileAttributesW(wide(folder).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return failed(false);
    return (a & FILE_ATTRIBUTE_DIRECTORY) || failed(false, ERROR_DIRECTORY);
}

std::vector<std::string> arguments(int argc, char** argv) {
    int n = 0;
    wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n);
    if (!w) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(narrow(w[i], wcslen(w[i])));
    LocalFree(w);
    return out;
}

std::string current_folder() {
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::vector<wchar_t> buf(n + 1);
    DWORD got = n ? GetCurrentDirectoryW(static_cast<DWORD>(buf.size()), buf.data()) : 0;
    return got ? game_path(buf.data(), got) : failed(std::string());
}

bool change_folder(const std::string& folder) { return SetCurrentDirectoryW(wide(folder).c_str()) || failed(false); }

std::string program_path() {
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return failed(std::string());
        if (n < buf.size()) return game_path(buf.data(), n);
        buf.resize(buf.size() * 2);
    }
}

std::string environment(const char* name) {
    std::wstring w = wide(name);
    DWORD n = GetEnvironmentVariableW(w.c_str(), nullptr, 0);
    if (n == 0) return "";
    std::vector<wchar_t> buf(n);
    DWORD got = GetEnvironmentVariableW(w.c_str(), buf.data(), n);
    return got && got < n ? narrow(buf.data(), got) : "";
}

std::string home_folder() {
    std::string home = environment("USERPROFILE");
    for (char& c : home)
        if (c == '\\') c = '/';
    return home;
}

std::string player_app_folder() {
    std::string app = environment("APPDATA");
    if (app.empty()) return "";
    for (char& c : app)
        if (c == '\\') c = '/';
    return app + "/KORVANE";
}

bool installed_copy() {
    std::string exe = program_path();
    return !exe.empty() && path_info(folder_of(exe) + "/" + INSTALLED_MARKER, true).kind == Kind::REGULAR;
}

bool windows_places() { return true; }

// The variables a POSIX shell would set win (a test or a player may set them);
// else the user's own locale.
std::string locale_name() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v = environment(name);
        if (!v.empty()) return v;
    }
    wchar_t buf[LOCALE_NAME_MAX_LENGTH];
    int n = GetUserDefaultLocaleName(buf, LOCALE_NAME_MAX_LENGTH);
    return n > 1 ? narrow(buf, static_cast<size_t>(n - 1)) : "";
}

int64_t process_id() { return GetCurrentProcessId(); }

// error_is_terminal(): kit/os/os_windows_console.cpp, which knows where standard error went.

std::string shown_path(const std::string& path) {
    std::string s = path;
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

namespace {

std::atomic<int> g_stop{0};

// Runs on a thread of its own. Ctrl+C and Ctrl+Break ask, and the game stops at its
// next frame. Closing the console, logging off and shutting down end the process
// as soon as this returns, so it never does: the main thread settles the round,
// saves and exits, which ends this thread too (Windows gives it some seconds).
BOOL WINAPI on_console_event(DWORD event) {
    if (g_stop.exchange(1)) return FALSE;  // the player insists: the default ending, no save
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: Sleep(INFINITE); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

void catch_stop_requests() { SetConsoleCtrlHandler(on_console_event, TRUE); }

bool stop_requested() { return g_stop.load() != 0; }

}  // namespace kit::os
