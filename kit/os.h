// The operating system, all of it that the game and its tools touch: files, folders,
// the player's places, the locale and the requests to stop. Its sides in kit/os/
// (POSIX, with os_posix_disk.cpp on a disk or os_web.cpp in a web page; Windows, with
// os_windows_console.cpp) and the SDL backend's Windows window
// (kit/backend/sdl/window_system_windows.cpp) are the only files that include a
// system header; kit/kit.cmake picks one side.
//
// Paths are UTF-8 everywhere in the game; the Windows side turns them into UTF-16
// for every call, so a folder with a Japanese name works. A call that fails returns
// what its line says and leaves the reason in last_error().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kit::os {

// Why the last call of this thread failed.
enum class Fault { NONE, NOT_FOUND, DENIED, EXISTS, NO_SPACE, OTHER };
struct Error {
    Fault fault = Fault::NONE;
    std::string text;  // the system's own words, for messages
};
const Error& last_error();

// What stands at a path. OTHER is a device, a pipe or a socket: never a game file.
enum class Kind { MISSING, REGULAR, FOLDER, LINK, OTHER };
struct Info {
    Kind kind = Kind::MISSING;
    uint64_t size = 0;     // REGULAR only
    int64_t modified = 0;  // seconds since 1970
};

using Handle = intptr_t;
constexpr Handle NO_FILE = -1;

// --- Files -----------------------------------------------------------------
Handle open_read(const std::string& path);      // NO_FILE on failure; never waits on a pipe or a device
Handle open_in_place(const std::string& path);  // read and write, no create; NO_FILE on failure
Handle create_new(const std::string& path);     // a new file (rw-r--r--) only; NO_FILE when anything stands at path
Handle open_write(const std::string& path);     // write only: the file made empty, or a new one; NO_FILE on failure
Info info(Handle h);                            // Kind::MISSING on failure
Info path_info(const std::string& path, bool follow_links);            // Kind::MISSING when nothing is there
int64_t read_at(Handle h, uint64_t offset, void* buf, size_t n);       // bytes read (0 at the end), -1 on failure
bool write_at(Handle h, uint64_t offset, const void* data, size_t n);  // false on failure or a full disk
void reserve(Handle h, uint64_t n);                                    // room for n bytes, size unchanged; best effort
bool set_length(Handle h, uint64_t n);                                 // false on failure
bool flush(Handle h);  // to the disk (fsync, FlushFileBuffers); false on failure
bool close(Handle h);  // false when the close reports a lost write
// The file's owner and permissions (POSIX) made those of the file at from; nothing on Windows.
void copy_owner_and_mode(Handle h, const std::string& from);

// --- One copy per save -------------------------------------------------------
// An exclusive lock on the file at path (created empty when missing, never
// removed), held while the handle is open. The system drops it when the process
// dies, so a crash leaves no stale lock (flock; LockFileEx). BUSY when another
// process holds it; FAILED, with the reason in last_error(), when it cannot be
// opened. In a web page, where the page itself keeps one tab the owner, always HELD.
enum class Lock { HELD, BUSY, FAILED };
Lock lock_exclusive(const std::string& path, Handle& out);

// --- Paths -----------------------------------------------------------------
// The player made the file read-only: no owner write bit (root may write anyway) or
// no write access (POSIX); the read-only attribute (Windows). False when missing.
bool read_only(const std::string& path);
// True, with where the link points (as written in it), when path is a symbolic link.
bool link_target(const std::string& path, std::string& to);
// The file a write through path replaces: its links followed, even to a target
// that does not exist yet (kit/os/os_links.cpp); path itself when it is no link.
std::string final_target(const std::string& path);
bool is_absolute(const std::string& path);       // "/x", and on Windows "C:\x", "\\server\x"
std::string folder_of(const std::string& path);  // "." for a bare name
bool remove_file(const std::string& path);       // false on failure
// from takes to's place in one step, replacing a file there (rename; MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). False on failure, to unchanged.
bool replace(const std::string& from, const std::string& to);
void flush_folder(const std::string& folder);  // a rename made lasting (POSIX); nothing on Windows
bool make_folders(
    const std::string& folder);  // mkdir -p, the player's alone (0700); false unless a folder stands there

// --- The process and the player --------------------------------------------
// The command line in UTF-8: argv itself on POSIX; on Windows the wide command
// line, since argv there is in the ANSI code page and loses a Japanese folder name.
std::vector<std::string> arguments(int argc, char** argv);
std::string current_folder();                   // "" when unknown
bool change_folder(const std::string& folder);  // false on failure
std::string program_path();                     // this program's own file; "" when unknown
std::string environment(const char* name);      // "" when unset
std::string home_folder();                      // $HOME or the password entry; %USERPROFILE%; "" when unknown
// Where an installed game keeps the player's files: "" on POSIX (the XDG folders
// are worked out by the caller), %APPDATA%\KORVANE on Windows ("" when unknown).
std::string player_app_folder();
// Windows only: the installer writes a file named INSTALLED_MARKER beside the game's
// .exe; a copy with it is the installed game (data beside the .exe, player's files
// and korvane.conf in player_app_folder()), a copy without it is portable. Always
// false on POSIX, where the install is found by its share/korvane folder.
constexpr const char* INSTALLED_MARKER = "korvane.installed";
bool installed_copy();
bool windows_places();  // true on Windows: the places above, not the XDG ones
// The player's language setting as the system names it: LC_ALL, LC_MESSAGES or LANG
// ("ja_JP.UTF-8"); on Windows the user's locale name ("ja-JP"). "" when unset.
std::string locale_name();
int64_t process_id();      // this process's number, for scratch names
bool error_is_terminal();  // standard error is a terminal (a console on Windows)
// A path as the player's own system writes it, for messages: itself on POSIX;
// "\" between the parts on Windows ("C:\Users\...", not "C:/Users/...").
std::string shown_path(const std::string& path);

// --- The console ------------------------------------------------------------
// Windows: the game is a window program, so a double-click opens no console. Started
// from cmd or PowerShell it writes to theirs: it attaches to its parent's console and
// points the standard streams there, except those already going to a file or a pipe;
// that console shows UTF-8 while the game runs. Nothing on POSIX, where a program
// always has the streams it was started with.
void use_parent_console();

// --- Stop requests ----------------------------------------------------------
// SIGINT, SIGTERM and SIGHUP; on Windows Ctrl+C, Ctrl+Break, closing the console,
// logging off and shutting down. The first asks the game to stop (it settles the
// round and saves); a second one ends the process at once. On Windows a close,
// log-off or shut-down waits in its handler while the game saves and exits. A
// signal the caller ignores (nohup) stays ignored.
void catch_stop_requests();
bool stop_requested();

}  // namespace kit::os
