// What a start that quits at once does to the save file it finds: read it, write
// it back. Each case builds what stands at the save path, runs the real save code
// in a child process (as an ordinary user where permissions matter, since root
// ignores them) and checks the file left on disk, byte for byte where known.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

#include "shell/save.h"
#include "shell/save_lock.h"
#include "shell/saved_fields.h"
#include "state/game.h"
#include "temp_dir.h"

using ::testing::HasSubstr;

using namespace korvane;

namespace {

// Where the fields' bytes are, from the save's own table of fields.
size_t byte_of(const char* name) { return static_cast<size_t>(save_offset(name)); }
// Fixtures and expected images both address fields through these offsets, so a moved field moves
// in both.
const size_t PLAYS = byte_of("stats_total.plays"), COINS_IN = byte_of("stats_total.coins_in"),
             COINS_OUT = byte_of("stats_total.coins_out"), TITLES = byte_of("title_flags[0]"),
             CREDIT = byte_of("credit"), SETTING = byte_of("machine_setting"), CHANCE_TIME = byte_of("chance_time"),
             WIN = byte_of("win"), PAY_REST = byte_of("pay_rest"), CHANCE_REST = byte_of("chance_rest"),
             CHANCE_GAMES = byte_of("chance_games"), GAME_SPEED = byte_of("game_speed"), AUTO_BET = byte_of("auto_bet");
const char* const NAME = "KORVANE_SCORE.dat";

// A save file: 256 bytes of records, then the settings line.
struct Image {
    std::vector<uint8_t> records = std::vector<uint8_t>(256, 0);
    std::string line;
    // Copies the four bytes in the machine's own byte order. There is no bounds check, so offset
    // must be at most 252.
    Image& set(size_t offset, int32_t v) {
        std::memcpy(&records[offset], &v, 4);
        return *this;
    }
    Image& settings(const std::string& text) {
        line = text;
        return *this;
    }
    // The line follows the records directly, with no newline or terminator, so a file is 256 bytes
    // plus the length of the line.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out = records;
        out.insert(out.end(), line.begin(), line.end());
        return out;
    }
};

// A player's file after some play. Its auto_bet of 7 becomes 1 on every start,
// so a file written back differs from it there and only there.
Image played() {
    // TITLES + 4 * 2 is the third title flag, since the flags are four bytes apart. The line has
    // 15 characters, which makes the whole file 271 bytes.
    return Image()
        .set(PLAYS, 40)
        .set(COINS_IN, 120)
        .set(COINS_OUT, 95)
        .set(TITLES + 4 * 2, 1)
        .set(CREDIT, 975)
        .set(SETTING, 2)
        .set(GAME_SPEED, 2)
        .set(AUTO_BET, 7)
        .settings("-1,80,60,4321,7");
}
// Takes the image by value, so the caller's copy keeps its auto_bet and further set() calls can be
// chained on the result.
Image written_back(Image i) { return i.set(AUTO_BET, 1); }

// What a first run writes: the child's start-up draw of the machine setting is 3.
Image first_run() {
    return Image().set(CREDIT, 1000).set(SETTING, 3).set(GAME_SPEED, 1).set(AUTO_BET, 1).settings("-1,100,100,10000,0");
}

enum Kind { REGULAR, FOLDER, PIPE };

// The rows in cases() fill these members by position, so a new member belongs at the end, or every
// row has to change.
struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // builds the fixture, returns the save path
    bool unprivileged = false;                        // as an ordinary user
    rlim_t file_size_limit = RLIM_INFINITY;           // a full disk after this many bytes
    bool saved = true;                                // save_game's answer
    Kind kind = REGULAR;
    // Left empty for a folder or a pipe, where the test stops after checking the type.
    std::vector<uint8_t> want;  // the file afterwards
    mode_t mode = 0;            // its permission bits afterwards, when not 0
    // The empty default matches whatever the child printed.
    const char* says = "";      // part of what standard error says
};

struct ChildRun {
    // Stays -1 when the pipe could not be made, and is -1 too when a signal ended the child.
    // Neither answer a case expects is -1, so both fail the test.
    int code = -1;
    std::string err;
};

// In a child: read the save, write it back; exit 0 when the save says it wrote.
ChildRun start_and_quit(const std::string& path, bool unprivileged, rlim_t limit) {
    int out[2];
    if (pipe(out) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 2);
        close(out[0]);
        // The group goes first: once the user is no longer root, the process may not change its
        // group. Exit code 99 matches neither expected answer, so a failed switch shows up as a
        // failure. A test not started by root is already an ordinary user.
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        if (limit != RLIM_INFINITY) {
            // By default this signal kills a process that writes past the limit. Ignored, the
            // write fails with an error instead, which the save code meets as it would meet a full
            // disk.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit lim{limit, limit};
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        static Game g;
        // A save that holds a machine setting replaces this; played() brings 2. With no file to
        // read the 3 remains, and first_run() expects it.
        g.play.machine_setting = 3;
        SaveLock lock;  // the game's owner of the save, as a run is
        lock.take(path);
        read_save(g, path.c_str());
        // _exit leaves without running the exit handlers or flushing the stdio buffers that the
        // child inherited from the test process.
        _exit(save_game(g, path.c_str()) ? 0 : 1);
    }
    // The parent must close its own write end, or the read loop would not see the end of the pipe.
    // It reads everything before it waits, because a child blocked on a full pipe would not exit.
    close(out[1]);
    ChildRun r;
    char buf[512];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) r.err.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The mode is set after the bytes are written, so that even mode 0 can be built and the umask does
// not alter the result.
std::string put(const TempDir& dir, const std::string& name, const Image& image, mode_t mode = 0644) {
    std::string path = dir.file(name);
    write_bytes(path, image.bytes());
    chmod(path.c_str(), mode);
    return path;
}

// A folder the player may not create files in, holding a save file the player may change.
std::string in_read_only_folder(const TempDir& dir) {
    // The file has to exist before the folder loses its write permission. Mode 0666 lets the child
    // change the file even when root created it and the child runs as another user.
    std::filesystem::create_directory(dir.path / "ro");
    std::string path = put(dir, std::string("ro/") + NAME, played(), 0666);
    chmod(dir.file("ro").c_str(), 0555);
    return path;
}

// Applies the change to a fresh played() image, so a case states just what is wrong with its file.
Image damaged(std::function<void(Image&)> change) {
    Image i = played();
    change(i);
    return i;
}

// Where the save must be refused, the expected bytes are those of played() untouched, with
// auto_bet still 7. Where it succeeds they start from written_back(), so the two outcomes can't be
// confused.
std::vector<Case> cases() {
    std::vector<Case> c;
    // Runs as an ordinary user, since root could read the file in spite of mode 0. The later 0 in
    // this row means that the permission bits are not compared.
    c.push_back({"unreadable: no read permission", [](const TempDir& d) { return put(d, NAME, played(), 0); }, true,
                 RLIM_INFINITY, false, REGULAR, played().bytes(), 0, "cannot read"});
    c.push_back({"unreadable: a folder in its place",
                 [](const TempDir& d) {
                     std::filesystem::create_directory(d.path / NAME);
                     return d.file(NAME);
                 },
                 false,
                 RLIM_INFINITY,
                 false,
                 FOLDER,
                 {},
                 0,
                 "it is a folder"});
    // Opening a pipe for reading normally waits for a writer, and none comes here. The child has
    // to notice the file type without blocking, or this case would hang.
    c.push_back({"unreadable: a pipe in its place",
                 [](const TempDir& d) {
                     mkfifo(d.file(NAME).c_str(), 0644);
                     return d.file(NAME);
                 },
                 false,
                 RLIM_INFINITY,
                 false,
                 PIPE,
                 {},
                 0,
                 "not a regular file"});
    // The child keeps the test's own user. Root could write here regardless, so the refusal has to
    // come from the mode bits rather than from a failed write.
    c.push_back({"read-only 0444, for root too", [](const TempDir& d) { return put(d, NAME, played(), 0444); }, false,
                 RLIM_INFINITY, false, REGULAR, played().bytes(), 0444, "read-only"});
    c.push_back({"mode 0640 kept", [](const TempDir& d) { return put(d, NAME, played(), 0640); }, false, RLIM_INFINITY,
                 true, REGULAR, written_back(played()).bytes(), 0640});
    c.push_back({"read-only folder: overwritten in place", in_read_only_folder, true, RLIM_INFINITY, true, REGULAR,
                 written_back(played()).bytes(), 0666});
    // With a limit of 100 bytes the 271-byte file can't be rewritten to its end. The want is the
    // complete old content, not a mixture of old and new.
    c.push_back({"read-only folder and a full disk: the old bytes stay", in_read_only_folder, true, 100, false, REGULAR,
                 played().bytes(), 0666, "cannot save"});
    // A folder holds the first temporary name and a pipe the second, so the save has to move past
    // both to succeed.
    c.push_back({"something left at the temporary name: the next name is used",
                 [](const TempDir& d) {
                     std::filesystem::create_directory(d.path / (std::string(NAME) + ".tmp"));
                     mkfifo(d.file(std::string(NAME) + ".tmp1").c_str(), 0644);
                     return put(d, NAME, played());
                 },
                 false, RLIM_INFINITY, true, REGULAR, written_back(played()).bytes()});
    // 253 characters plus ".tmp" make 257, over the usual limit of 255 for a file name. Unlike in
    // the read-only folder, the save is expected to fail here rather than overwrite the file in
    // place.
    c.push_back({"no temporary file for another reason: nothing written",
                 [](const TempDir& d) { return put(d, std::string(253, 'k'), played()); },  // no room for ".tmp"
                 false, RLIM_INFINITY, false, REGULAR, played().bytes(), 0, "cannot save"});
    c.push_back({"a stale temporary file is removed",
                 [](const TempDir& d) {
                     put(d, std::string(NAME) + ".tmp", Image().settings("half"));
                     return put(d, NAME, played());
                 },
                 false, RLIM_INFINITY, true, REGULAR, written_back(played()).bytes()});
    // 2147483000 + 1000 passes INT_MAX, which leaves room for 647 more coins. The credit stops at
    // INT_MAX, and the win and the rest to pay are both written back as 0.
    c.push_back({"credit near the limit with coins owed",
                 [](const TempDir& d) {
                     return put(d, NAME, damaged([](Image& i) {
                                    i.set(CREDIT, 2147483000).set(WIN, 1000).set(PAY_REST, 1000);
                                }));
                 },
                 false, RLIM_INFINITY, true, REGULAR, written_back(played()).set(CREDIT, INT_MAX).bytes()});
    // All the chance-time state goes back to that of played(): chance_time and chance_rest to 0,
    // and the first number of the line from 2 to -1.
    c.push_back({"chance_time 5 is not chance time, and leaves no games",
                 [](const TempDir& d) {
                     return put(d, NAME, damaged([](Image& i) {
                                    i.set(CHANCE_TIME, 5).set(CHANCE_REST, 20).settings("2,80,60,4321,7");
                                }));
                 },
                 false, RLIM_INFINITY, true, REGULAR, written_back(played()).bytes()});
    // A chance_time of 1 is valid and is kept, together with the 0 that starts the line. The rest
    // is raised from -3 to 1 and the games from -4 to 0.
    c.push_back({"chance time with no game left, games below 0",
                 [](const TempDir& d) {
                     return put(d, NAME, damaged([](Image& i) {
                                    i.set(CHANCE_TIME, 1).set(CHANCE_REST, -3).set(CHANCE_GAMES, -4);
                                    i.settings("0,80,60,4321,7");
                                }));
                 },
                 false, RLIM_INFINITY, true, REGULAR,
                 written_back(played()).set(CHANCE_TIME, 1).set(CHANCE_REST, 1).settings("0,80,60,4321,7").bytes()});
    // The win is dropped, not clamped: the credit stays at 975 and win is written as 0.
    c.push_back({"a win no game can pay is not paid",
                 [](const TempDir& d) { return put(d, NAME, damaged([](Image& i) { i.set(WIN, INT_MAX); })); }, false,
                 RLIM_INFINITY, true, REGULAR, written_back(played()).bytes()});
    c.push_back({"a short file: what it lacks starts at 0, and is named",
                 [](const TempDir& d) {
                     std::vector<uint8_t> b = played().bytes();
                     // Cutting at game_speed removes the later records and the whole settings
                     // line; the fields before it survive.
                     b.resize(GAME_SPEED);
                     write_bytes(d.file(NAME), b);
                     return d.file(NAME);
                 },
                 false, RLIM_INFINITY, true, REGULAR,
                 [] {
                     // The missing records are expected as 0, except auto_bet, which a start turns
                     // into 1. In the line the first number falls back to -1 and the other four to
                     // 0.
                     Image i = played();
                     std::fill(i.records.begin() + GAME_SPEED, i.records.end(), 0);
                     return i.set(AUTO_BET, 1).settings("-1,0,0,0,0").bytes();
                 }(),
                 0, "from game_speed on were not in it and start at 0, so the sound is muted and the reels spin"});
    // The two numbers present are kept and the three missing ones become 0.
    c.push_back({"a cut settings line",
                 [](const TempDir& d) { return put(d, NAME, damaged([](Image& i) { i.settings("-1,80"); })); }, false,
                 RLIM_INFINITY, true, REGULAR, written_back(played()).settings("-1,80,0,0,0").bytes(), 0,
                 "from bgm_volume on were not in it and start at 0, so the music is muted"});
    return c;
}

}  // namespace

TEST(SaveCases, StartAndQuitLeavesTheRightFile) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        chmod(dir.path.c_str(), 0777);  // an ordinary user may come in
        std::string path = c.make(dir);
        ChildRun r = start_and_quit(path, c.unprivileged, c.file_size_limit);
        EXPECT_EQ(r.code, c.saved ? 0 : 1) << r.err;
        EXPECT_THAT(r.err, HasSubstr(c.says));
        // Opens the read-only folder again, so that an ordinary user can also remove its contents.
        // For the other cases the parent is dir itself, which already has this mode.
        chmod(std::filesystem::path(path).parent_path().c_str(), 0777);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        // A folder or pipe must still be what it was. The byte comparison below is skipped, since
        // reading the pipe would block.
        if (c.kind != REGULAR) {
            EXPECT_TRUE(c.kind == FOLDER ? S_ISDIR(st.st_mode) : S_ISFIFO(st.st_mode));
            continue;
        }
        // Drops the file type bits. The mode has to be taken before the chmod below changes it.
        mode_t mode = st.st_mode & 07777;
        if (c.mode != 0) {
            EXPECT_EQ(mode, c.mode);
        }
        // Makes the file readable for the test itself, which the mode 0 case needs when it is not
        // run by root.
        chmod(path.c_str(), 0600);
        EXPECT_EQ(read_bytes(path), c.want);
        // With an error code the check returns false where the throwing form would throw, as for
        // the 253-character name, whose temporary name is too long to look up. Asking for a
        // regular file also lets the folder and pipe planted at those names pass.
        std::error_code ec;
        EXPECT_FALSE(std::filesystem::is_regular_file(path + ".tmp", ec));
        EXPECT_FALSE(std::filesystem::is_regular_file(path + ".tmp1", ec));
    }
}

// The file behind a link is replaced in its own folder; the link stays a link.
TEST(SaveCases, ALinkIsWrittenThrough) {
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to the file");
        TempDir dir;
        // The folder exists in both rounds; when dangling, just the file in it is missing, so the
        // child can create it.
        std::filesystem::create_directory(dir.path / "real");
        std::string real = dir.file(std::string("real/") + NAME);
        if (!dangling) put(dir, std::string("real/") + NAME, played());
        std::string link = dir.file(NAME);
        // The target is relative, so it resolves from the folder that holds the link, not from the
        // working directory.
        ASSERT_EQ(symlink((std::string("real/") + NAME).c_str(), link.c_str()), 0);
        ChildRun r = start_and_quit(link, false, RLIM_INFINITY);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(read_bytes(real), (dangling ? first_run() : written_back(played())).bytes());
        // A temporary file may be left neither beside the real file nor beside the link.
        EXPECT_FALSE(std::filesystem::exists(real + ".tmp"));
        EXPECT_FALSE(std::filesystem::exists(link + ".tmp"));
    }
}

// Root can give a file away; the rewrite keeps the player's ownership.
TEST(SaveCases, RootKeepsThePlayersOwnership) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    TempDir dir;
    std::string path = put(dir, NAME, played(), 0600);
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    // The child stays root, so a replacement file would belong to root unless the save hands it
    // back to user and group 65534.
    ChildRun r = start_and_quit(path, false, RLIM_INFINITY);
    EXPECT_EQ(r.code, 0) << r.err;
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(read_bytes(path), written_back(played()).bytes());
}
