// Demos through the real game: recording, replaying headless and in a window, the
// drawn and the undrawn headless frame giving the same play, and the answers to
// damaged demos and to a replay that goes out of step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "game_dir.h"
#include "run_program.h"
#include "shell/demo.h"
#include "shell/saved_fields.h"
#include "temp_dir.h"

using ::testing::HasSubstr;
using ::testing::Not;

using namespace korvane;

namespace {

// Under the sanitizers a drawn frame costs about ten times as much: the drawn and
// undrawn runs are compared over their first 300 frames there, and in full here.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
const std::string FRAME_CAP = SANITIZED ? " --max-frames 300" : "";

// The first line of what a run printed (the sanitizers may add their summaries).
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

std::string repeat(const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line;
    return s;
}

// Maximum bets one after another: with seed 45 chance time comes by frame 900 and
// is over by frame 2600, with a title and its notice on the way.
const std::string MAX_BETS = "1\n" + repeat("1 LEFT\n150\n", 17) + "40 F\n1 ESCAPE\n300\n";

// A few games, the payout table, then every menu page: both statistics screens,
// the five title screens, the options (a volume changed), the setting redraw with
// its notice, and auto play chosen from the menu, which then plays on.
const std::string MENU_TOUR =
    "1\n30\n1 LEFT\n200\n1 UP\n1 UP\n1 SPACE\n200\n40 F\n"
    "1 Z\n90\n1 SPACE\n90\n1 RIGHT\n90\n1 Z\n90\n"
    "1 DOWN\n1 SPACE\n90\n" +
    repeat("1 RIGHT\n60\n", 4) +
    "1 Z\n90\n"
    "1 DOWN\n1 SPACE\n90\n1 LEFT\n1\n1 LEFT\n20\n1 Z\n90\n"
    "1 DOWN\n1 SPACE\n90\n1 SPACE\n90\n1 SPACE\n90\n"
    "1 DOWN\n1 SPACE\n90\n1 SPACE\n90\n1 SPACE\n90\n1 Z\n90\n"
    "1200\n40 F\n1 ESCAPE\n300\n";

// From a save left in chance time: the free games run by themselves.
const std::string CHANCE_RESUMED = "1\n700\n40 F\n1 ESCAPE\n400\n";

int32_t field(const std::vector<uint8_t>& save, size_t offset) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(save[offset + i]) << (8 * i);
    return int32_t(u);
}

// A save left in chance time (seed 4, maximum bets, the window closed at frame 1500).
std::vector<uint8_t> save_in_chance_time() {
    static std::vector<uint8_t> save;
    if (save.empty()) {
        GameDir dir;
        dir.write("keys.txt", "1\n" + repeat("1 LEFT\n150\n", 12));
        GameRun r = dir.run("--headless --seed 4 --keys keys.txt --max-frames 1500");
        EXPECT_EQ(r.code, 0) << r.err;
        save = read_bytes(dir.file("KORVANE_SCORE.dat"));
        EXPECT_EQ(field(save, save_offset("chance_time")), 1) << "chance_time";
    }
    return save;
}

struct Case {
    const char* name;
    uint32_t seed;
    const std::string* script;
    bool from_chance_save;
};

const Case CASES[] = {
    {"MaxBetsIntoChanceTime", 45, &MAX_BETS, false},
    {"MaxBetsOtherSeed", 134, &MAX_BETS, false},
    {"MenuTour", 134, &MENU_TOUR, false},
    {"ChanceTimeResumed", 9, &CHANCE_RESUMED, true},
};

// Records a session in a fresh folder; returns the folder.
std::unique_ptr<GameDir> record(const Case& c, bool drawn) {
    auto dir = std::make_unique<GameDir>();
    dir->write("keys.txt", *c.script);
    if (c.from_chance_save) write_bytes(dir->file("KORVANE_SCORE.dat"), save_in_chance_time());
    GameRun r = dir->run("--headless" + std::string(drawn ? " --draw" : "") + " --seed " + std::to_string(c.seed) +
                         " --keys keys.txt --record demo.kvd" + FRAME_CAP);
    EXPECT_EQ(r.code, 0) << r.err;
    return dir;
}

class DrawnAndUndrawn : public ::testing::TestWithParam<Case> {};

}  // namespace

// The banner and the menu window move on because they are drawn; the fanfare's end
// lets the payout go on. Without pixels or samples, all of that must be the same.
TEST_P(DrawnAndUndrawn, GiveTheSameSaveAndTheSameChecks) {
    const Case& c = GetParam();
    auto fast = record(c, false);
    auto drawn = record(c, true);
    auto save = read_bytes(fast->file("KORVANE_SCORE.dat"));
    ASSERT_GE(save.size(), 256u);
    EXPECT_EQ(save, read_bytes(drawn->file("KORVANE_SCORE.dat")));
    auto demo = read_bytes(fast->file("demo.kvd"));
    EXPECT_EQ(summarise_demo(demo.data(), demo.size()).status, DemoReader::FINISHED);
    EXPECT_EQ(demo, read_bytes(drawn->file("demo.kvd")));
    if (c.script == &MAX_BETS && c.seed == 45 && !SANITIZED) {
        EXPECT_GT(field(save, save_offset("stats_total.max_chance_games")), 0) << "a whole chance time";
        int titles = 0;
        for (int i = 0; i < TITLE_COUNT; ++i) titles += field(save, save_offset("title_flags[0]") + 4 * i);
        EXPECT_GT(titles, 0) << "a title and its notice";
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, DrawnAndUndrawn, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DemoRun, ReplaysDrawnOrNotWhicheverWayItWasRecorded) {
    const Case& c = CASES[0];
    for (bool drawn_record : {false, true}) {
        auto dir = record(c, drawn_record);
        std::string replay = drawn_record ? "--headless" : "--headless --draw";
        GameRun r = dir->run(replay + " --play demo.kvd --save-to replayed.dat");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_THAT(r.err, Not(HasSubstr("korvane:")));
        EXPECT_THAT(r.err, Not(HasSubstr("out of step")));
        EXPECT_EQ(read_bytes(dir->file("replayed.dat")), read_bytes(dir->file("KORVANE_SCORE.dat")));
    }
}

TEST(DemoRun, AReplayNeverTouchesThePlayersSave) {
    auto dir = record(CASES[3], false);
    auto before = read_bytes(dir->file("KORVANE_SCORE.dat"));
    // The player's file now differs from the demo's starting save, and is read-only
    // to nobody: a replay must neither load it nor write it.
    std::vector<uint8_t> other = before;
    other[save_offset("credit")] ^= 0x55;
    write_bytes(dir->file("KORVANE_SCORE.dat"), other);
    GameRun r = dir->run("--headless --play demo.kvd --save-to replayed.dat");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_bytes(dir->file("KORVANE_SCORE.dat")), other);
    EXPECT_EQ(read_bytes(dir->file("replayed.dat")), before);
}

// The fixture: the maximum bet that starts the first game is moved one frame later
// or earlier in the demo's keys; the check at frame 120 must catch it.
TEST(DemoRun, KeysMovedByOneFrameAreOutOfStepAtTheNextCheck) {
    GameDir dir;
    dir.write("keys.txt", "1\n117\n1 LEFT\n300\n1 ESCAPE\n200\n");  // LEFT at frame 119
    ASSERT_EQ(dir.run("--headless --seed 45 --keys keys.txt --record demo.kvd").code, 0);
    auto good = read_bytes(dir.file("demo.kvd"));
    for (int shift : {+1, -1}) {
        // Rewrite the demo with every key change of frames 119 and 120 moved.
        DemoReader reader;
        std::string error;
        ASSERT_TRUE(reader.open(good.data(), good.size(), error)) << error;
        std::vector<DemoRecord> records;
        DemoRecord r;
        while (reader.next(r, error) == DemoReader::RECORD) records.push_back(r);
        ASSERT_EQ(records.back().kind, DemoRecord::END);
        DemoWriter writer;
        ASSERT_TRUE(writer.open(dir.file("moved.kvd"), reader.header(), error)) << error;
        uint8_t keys[256] = {};
        size_t next = 0;
        for (int64_t f = 1; f <= records.back().frame; ++f) {
            for (const DemoRecord& k : records)
                if (k.kind == DemoRecord::KEYS && k.frame + ((k.frame == 119 || k.frame == 120) ? shift : 0) == f)
                    for (uint8_t key : k.toggled) keys[key] ^= 1;
            while (next < records.size() && records[next].kind == DemoRecord::KEYS) ++next;
            const StateSnapshot* check = nullptr;
            if (next < records.size() && records[next].frame == f && records[next].kind == DemoRecord::CHECK)
                check = &records[next++].state;
            writer.put_frame(f, keys, check, 0);
        }
        ASSERT_TRUE(writer.finish(records.back().frame, records.back().end, error)) << error;

        GameRun run = dir.run("--headless --play moved.kvd --save-to replayed.dat");
        EXPECT_EQ(run.code, 3) << shift;
        EXPECT_EQ(first_line(run.err), "demo out of step at frame 120: outcome\n") << shift;
    }
}

TEST(DemoRun, DamagedDemosAreRefusedWithStatusTwo) {
    GameDir dir;
    dir.write("keys.txt", MAX_BETS);
    ASSERT_EQ(dir.run("--headless --seed 45 --keys keys.txt --record demo.kvd --max-frames 400").code, 0);
    auto good = read_bytes(dir.file("demo.kvd"));
    auto newer = good;
    newer[8] = 7;
    std::vector<uint8_t> noise(500);
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 131 + 7);
    struct Damage {
        std::vector<uint8_t> bytes;
        const char* says;
    };
    const Damage cases[] = {
        {std::vector<uint8_t>(good.begin(), good.begin() + 20), "cut short in its header"},
        {std::vector<uint8_t>(good.begin(), good.end() - 3), "is cut short after frame 360"},
        {noise, "not a KORVANE demo"},
        {newer, "format version 7"},
    };
    for (const Damage& d : cases) {
        write_bytes(dir.file("bad.kvd"), d.bytes);
        GameRun r = dir.run("--headless --play bad.kvd");
        EXPECT_EQ(r.code, 2) << d.says;
        EXPECT_THAT(r.err, HasSubstr(d.says));
    }
    GameRun missing = dir.run("--headless --play nowhere.kvd");
    EXPECT_EQ(missing.code, 2);
    EXPECT_THAT(missing.err, HasSubstr("nowhere.kvd"));
}

// The game quits on the frame of its last key record; the end record after it is
// cut. The replay reaches that quit and says the demo is cut short.
TEST(DemoRun, ADemoCutInsideItsEndRecordIsCutShort) {
    GameDir dir;
    dir.write("keys.txt", "1\n300\n1 ESCAPE\n300\n");  // Escape while the round waits for a bet
    ASSERT_EQ(dir.run("--headless --seed 45 --keys keys.txt --record demo.kvd").code, 0);
    auto whole = read_bytes(dir.file("demo.kvd"));
    // The end record: its tag, a one-byte frame gap, how it ended, four check bytes.
    for (size_t cut : {1, 3, 6}) {
        SCOPED_TRACE(cut);
        write_bytes(dir.file("cut.kvd"), std::vector<uint8_t>(whole.begin(), whole.end() - cut));
        GameRun r = dir.run("--headless --play cut.kvd");
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_THAT(r.err, HasSubstr("is cut short after frame"));
        EXPECT_THAT(r.err, Not(HasSubstr("out of step")));
    }
}

// A file is known for a demo or not from its first bytes, and a demo's size is
// checked before it is read: neither a huge file nor a device is read through.
TEST(DemoRun, HugeAndEndlessFilesAreRefusedBeforeTheyAreRead) {
    GameDir dir;
    std::vector<uint8_t> magic(DEMO_MAGIC, DEMO_MAGIC + 8);
    write_bytes(dir.file("huge.kvd"), magic);
    write_bytes(dir.file("big_other.bin"), {'P', 'K', 3, 4});
    std::error_code ec;
    std::filesystem::resize_file(dir.file("huge.kvd"), MAX_DEMO_BYTES + 1, ec);
    std::filesystem::resize_file(dir.file("big_other.bin"), uint64_t{1} << 30, ec);
    if (ec) GTEST_SKIP() << "no sparse files here";
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {{"huge.kvd", "over the 32 MB limit of a demo"},
                 {"big_other.bin", "not a KORVANE demo"},
                 {"/dev/zero", "not a regular file"}};
    for (const Case& c : cases) {
        GameRun r = dir.run(std::string("--headless --play ") + c.file);
        EXPECT_EQ(r.code, 2) << c.file;
        EXPECT_THAT(r.err, HasSubstr(c.says));
    }
}

TEST(DemoRun, TimedemoPrintsTheFrameTimes) {
    GameDir dir;
    dir.write("keys.txt", MAX_BETS);
    ASSERT_EQ(dir.run("--headless --seed 45 --keys keys.txt --record demo.kvd --max-frames 300").code, 0);
    GameRun r = dir.run("--headless --timedemo demo.kvd");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(
        std::regex_search(r.out, std::regex("^timedemo: loading frame [0-9.]+ ms; 299 frames after it in [0-9.]+ s: "
                                            "[0-9]+ frames per second; "
                                            "ms per frame: min [0-9.]+, median [0-9.]+, p99 [0-9.]+, "
                                            "max [0-9.]+\n$")))
        << r.out;
}

// Recorded headless into chance time, replayed in a real window: the timed replay
// runs the window's present path unpaced, the watched one at 60 frames a second.
// And the other way: recorded in the window, replayed headless.
TEST(DemoRun, RoundTripThroughAWindow) {
    if (!have_program("xvfb-run")) GTEST_SKIP() << "no xvfb-run";
    GameDir dir;
    dir.write("keys.txt", MAX_BETS);
    const std::string frames = SANITIZED ? "300" : "480";
    ASSERT_EQ(dir.run("--headless --seed 45 --keys keys.txt --record demo.kvd --max-frames " + frames).code, 0);
    auto save = read_bytes(dir.file("KORVANE_SCORE.dat"));
    if (!SANITIZED) {
        ASSERT_EQ(field(save, save_offset("chance_time")), 1) << "in chance time";
    }
    // The system's display libraries keep a little memory to the end; not ours to report.
    // The window's settings file and the sound system's runtime files stay in the test's folder.
    const std::string xvfb = "XDG_CONFIG_HOME='" + dir.path.string() + "' XDG_RUNTIME_DIR='" + dir.path.string() +
                             "' " + (SANITIZED ? "ASAN_OPTIONS=detect_leaks=0 " : "") +
                             "xvfb-run -a -s '-screen 0 1024x768x24'";
    GameRun timed = dir.run("--timedemo demo.kvd --save-to windowed.dat", xvfb);
    EXPECT_EQ(timed.code, 0) << timed.err;
    EXPECT_THAT(timed.err, Not(HasSubstr("out of step")));
    EXPECT_EQ(read_bytes(dir.file("windowed.dat")), save);
    GameRun headless = dir.run("--headless --play demo.kvd --save-to headless.dat");
    EXPECT_EQ(headless.code, 0) << headless.err;
    EXPECT_EQ(read_bytes(dir.file("headless.dat")), save);

    // A short session recorded in the window replays headless, and in the window again.
    GameDir second;
    second.write("short.txt", "1\n60\n1 LEFT\n59\n");
    GameRun recorded = second.run("--seed 45 --keys short.txt --record short.kvd --max-frames 120", xvfb);
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    auto short_save = read_bytes(second.file("KORVANE_SCORE.dat"));
    ASSERT_EQ(field(short_save, save_offset("stats_total.plays")), 1) << "a game was played";
    GameRun replayed = second.run("--headless --play short.kvd --save-to replayed.dat");
    EXPECT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(read_bytes(second.file("replayed.dat")), short_save);
    GameRun watched = second.run("--play short.kvd --save-to watched.dat", xvfb);
    EXPECT_EQ(watched.code, 0) << watched.err;
    EXPECT_EQ(read_bytes(second.file("watched.dat")), short_save);
}

// Demos recorded by an earlier build of the game, with the save each left behind:
// a replay must stay in step to the end and leave the same save, byte for byte. A
// change that moves a saved field, a state-check field or a random draw shows here.
TEST(DemoRun, DemosOfAnEarlierBuildStillReplayInStep) {
    const char* demos[] = {"max_bets_chance_time", "menu_tour", "chance_time_resumed"};
    for (const char* name : demos) {
        const std::string base = std::string(KORVANE_SOURCE_DIR) + "/tests/core/demos/" + name;
        GameDir dir;
        GameRun r = dir.run("--headless --play '" + base + ".kvd' --save-to replayed.dat");
        EXPECT_EQ(r.code, 0) << name << ": " << r.err;
        EXPECT_THAT(r.err, Not(HasSubstr("out of step"))) << name << ": " << r.err;
        EXPECT_EQ(read_bytes(dir.file("replayed.dat")), read_bytes(base + ".end.dat")) << name;
    }
}
