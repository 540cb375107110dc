// The demo file: what the writer puts down, the reader gives back, and the reader's
// answer to every kind of damage.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "kit/keys.h"
#include "shell/demo.h"
#include "shell/state_hash.h"
#include "temp_dir.h"

using ::testing::HasSubstr;

using namespace korvane;

namespace {

// A small session written frame by frame: keys go down and up, and the state moves
// on, for `frames` frames; returns the file's bytes. With a limit, `ended_before`
// gets the frame the limit refused (0: none).
std::vector<uint8_t> small_demo(const TempDir& dir, int64_t frames, DemoEnd end = END_QUIT,
                                uint64_t limit = MAX_DEMO_BYTES, int64_t* ended_before = nullptr) {
    DemoHeader header;
    header.game_version = "9.9.9";
    header.seed = 4242;
    header.save.present = true;
    header.save.bytes = {1, 2, 3, 4, 5};
    DemoWriter writer(limit);
    std::string error;
    EXPECT_TRUE(writer.open(dir.file("small.kvd"), header, error)) << error;
    if (ended_before) *ended_before = 0;
    static Game g;
    // The static Game outlives the call, so without this reset a second recording would start from
    // the state the first one left.
    g = Game{};
    for (int64_t f = 1; f <= frames; ++f) {
        // LEFT is down for single frames, 3, 10, 17 and so on, and F's count climbs from 1 at
        // frame 50 to 20 at frame 69. Frame 59 has both down, which WhatIsWrittenReadsBack relies
        // on.
        g.key_hold[kit::KEY_LEFT] = (f % 7 == 3) ? 1 : 0;
        g.key_hold[kit::KEY_F] = (f >= 50 && f < 70) ? int32_t(f - 49) : 0;
        // Credit and position depend on the frame alone, so a test can rebuild them from a
        // record's frame number. The position wraps: frame 33 gives 2640, frame 34 gives 2720 -
        // 2662 = 58.
        g.play.credit = int32_t(1000 - f);
        g.reels[1].position = int32_t((f * 80) % 2662);
        // True means the limit refused this frame. The loop carries on, so later calls must return
        // false; without ended_before no refusal is accepted at all.
        if (writer.frame(g, f, uint64_t(f) * 3, uint32_t(f) * 16)) {
            EXPECT_TRUE(ended_before && *ended_before == 0) << "the limit ends a demo once, at frame " << f;
            if (ended_before) *ended_before = f;
        }
    }
    // After a refusal this still passes the full frame count and the requested end, yet the file
    // must keep the earlier frame and END_STOPPED.
    EXPECT_TRUE(writer.finish(frames, end, error)) << error;
    return read_bytes(dir.file("small.kvd"));
}

// Collects records up to the first answer other than RECORD and leaves that answer in `last`; a
// failed open counts as DAMAGED with no records.
std::vector<DemoRecord> all_records(const std::vector<uint8_t>& bytes, DemoReader::Next& last, std::string& error) {
    std::vector<DemoRecord> out;
    DemoReader reader;
    if (!reader.open(bytes.data(), bytes.size(), error)) {
        last = DemoReader::DAMAGED;
        return out;
    }
    DemoRecord r;
    while ((last = reader.next(r, error)) == DemoReader::RECORD) out.push_back(r);
    return out;
}

}  // namespace

TEST(StateHash, EveryFieldHasItsOwnName) {
    std::set<std::string> names;
    for (int i = 0; i < STATE_FIELDS; ++i) {
        std::string name = state_field_name(i);
        EXPECT_NE(name, "?") << i;
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    EXPECT_TRUE(names.count("credit") && names.count("banner_timer") && names.count("menu_timer") &&
                names.count("random generator position") && names.count("stats_since_start.plays"));
}

TEST(StateHash, AChangedFieldIsFoundByName) {
    Game g;
    StateSnapshot a, b;
    take_snapshot(g, 7, a);
    // Both snapshots take 7 as the random position, so the window is the only difference; its
    // field goes by the name menu_timer.
    g.menu_window = WINDOW_OPEN;
    take_snapshot(g, 7, b);
    EXPECT_STREQ(state_field_name(first_difference(a, b)), "menu_timer");
    EXPECT_NE(state_checksum(a), state_checksum(b));
    // Retaken with the window already open, a differs from b only in 8 against 7.
    take_snapshot(g, 8, a);
    EXPECT_STREQ(state_field_name(first_difference(a, b)), "random generator position");
}

TEST(Demo, WhatIsWrittenReadsBack) {
    TempDir dir;
    auto bytes = small_demo(dir, 130);
    DemoReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(bytes.data(), bytes.size(), error)) << error;
    EXPECT_EQ(reader.header().game_version, "9.9.9");
    EXPECT_EQ(reader.header().seed, 4242u);
    EXPECT_TRUE(reader.header().save.present);
    EXPECT_EQ(reader.header().save.bytes, (std::vector<uint8_t>{1, 2, 3, 4, 5}));

    DemoReader::Next last;
    auto records = all_records(bytes, last, error);
    EXPECT_EQ(last, DemoReader::FINISHED) << error;
    // Keys start up and a record lists only those that changed, so XOR replays them: a second
    // toggle releases the key.
    uint8_t keys[256] = {};
    std::vector<int64_t> checks;
    for (const DemoRecord& r : records) {
        if (r.kind == DemoRecord::KEYS)
            for (uint8_t k : r.toggled) keys[k] ^= 1;
        if (r.kind == DemoRecord::CHECK) {
            checks.push_back(r.frame);
            // A fresh Game with just these values must match: at frame 60, credit 940 and position
            // 4800 % 2662 = 2138. F's count was 11 there but is zero here, so snapshots must leave
            // key counts out.
            Game g;
            g.play.credit = int32_t(1000 - r.frame);
            g.reels[1].position = int32_t((r.frame * 80) % 2662);
            StateSnapshot expected;
            take_snapshot(g, uint64_t(r.frame) * 3, expected);
            EXPECT_EQ(first_difference(expected, r.state), -1) << r.frame;
        }
        if (r.kind == DemoRecord::KEYS && r.frame == 59) {
            EXPECT_EQ(keys[kit::KEY_LEFT], 1);
            EXPECT_EQ(keys[kit::KEY_F], 1);
        }
    }
    // Checks fall every 60 frames; the next, at 180, lies past the 130 recorded.
    EXPECT_EQ(checks, (std::vector<int64_t>{60, 120}));
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().kind, DemoRecord::END);
    EXPECT_EQ(records.back().frame, 130);
    EXPECT_EQ(records.back().end, END_QUIT);
}

// A recording that reaches its limit is the demo of a session stopped at the frame
// before, byte for byte; one that stays within it is untouched.
TEST(Demo, ARecordingEndsAtItsLimitAsIfStoppedThere) {
    TempDir dir;
    const auto whole = small_demo(dir, 400, END_QUIT);
    const uint64_t size = whole.size();
    DemoReader probe;
    std::string error;
    ASSERT_TRUE(probe.open(whole.data(), whole.size(), error)) << error;
    const uint64_t header = encode_demo_header(probe.header()).size();
    // A limit equal to the full size must already change nothing.
    for (uint64_t limit : {size, size + 1, uint64_t{1} << 20})
        EXPECT_EQ(small_demo(dir, 400, END_QUIT, limit), whole) << limit;
    // The smallest limit leaves 7 bytes after the header: room for an end record (tag, one-byte
    // gap, end, four check bytes) and nothing before it.
    for (uint64_t limit : {size - 1, size * 3 / 4, size / 3, header + 40, header + 7}) {
        int64_t ended_before = 0;
        const auto cut = small_demo(dir, 400, END_QUIT, limit, &ended_before);
        ASSERT_GT(ended_before, 0) << limit;
        EXPECT_LE(cut.size(), limit);
        const DemoSummary s = summarise_demo(cut.data(), cut.size());
        EXPECT_EQ(s.status, DemoReader::FINISHED) << limit << ": " << s.error;
        EXPECT_EQ(s.end, END_STOPPED) << limit;
        // The refused frame is left out: refused at 61, the demo ends at 60.
        EXPECT_EQ(s.last_frame, ended_before - 1) << limit;
        EXPECT_EQ(cut, small_demo(dir, ended_before - 1, END_STOPPED)) << limit;
    }
}

TEST(Demo, EveryTruncationIsCutShortOrRefusedNeverWhole) {
    TempDir dir;
    auto bytes = small_demo(dir, 200);
    ASSERT_EQ(summarise_demo(bytes.data(), bytes.size()).status, DemoReader::FINISHED);
    DemoReader probe;
    std::string error;
    ASSERT_TRUE(probe.open(bytes.data(), bytes.size(), error));
    const size_t header = encode_demo_header(probe.header()).size();
    int64_t last_frame = 0;
    for (size_t n = 0; n < bytes.size(); ++n) {
        // Copying exactly n bytes lets the address sanitizer catch a read past the cut, which a
        // shorter size over the full buffer would hide.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        DemoSummary s = summarise_demo(cut.data(), cut.size());
        ASSERT_NE(s.status, DemoReader::FINISHED) << n;
        // The header's length is the dividing line: below it the answer is DAMAGED, from it on the
        // demo opens and is merely unfinished, even with no record.
        if (s.status == DemoReader::DAMAGED) {
            ASSERT_FALSE(s.error.empty()) << n;
            ASSERT_LT(n, header) << "only a cut header is refused outright: " << s.error;
        } else {
            ASSERT_GE(n, header);
            // Replays as far as its last whole record, which only moves forward.
            ASSERT_GE(s.last_frame, last_frame) << n;
            last_frame = s.last_frame;
        }
    }
    // A last_frame stuck at zero would pass the comparisons above; the check at 180 must bring it
    // at least this far.
    EXPECT_GE(last_frame, 180);
}

TEST(Demo, DamageIsFoundBeforeAnythingReplays) {
    TempDir dir;
    const auto good = small_demo(dir, 200);
    DemoReader probe;
    std::string error;
    ASSERT_TRUE(probe.open(good.data(), good.size(), error));
    // This comes to 16 and counts the five characters of "9.9.9", so it must follow any change of
    // the version text in small_demo.
    const size_t seed_at = 8 + 2 + 1 + 5;  // magic, version, the version text
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    auto with = [&](auto change) {
        auto b = good;
        change(b);
        return b;
    };
    std::mt19937 rng(99);
    std::vector<uint8_t> noise(300);
    for (auto& x : noise) x = uint8_t(rng());
    // The expected text shows which check must answer. One flipped seed bit leaves a readable
    // header, so the sum has to catch it; bytes added to a whole demo are refused for their place,
    // whether 'K' or 0.
    const Case cases[] = {
        {"random bytes", noise, "not a KORVANE demo"},
        {"empty", {}, "empty"},
        {"a newer format", with([](auto& b) { b[8] = 2; }), "format version 2"},
        {"the seed changed", with([&](auto& b) { b[seed_at] ^= 1; }), "do not add up"},
        {"a byte in the middle", with([](auto& b) { b[b.size() / 2] ^= 0x10; }), "damaged"},
        {"the end record's check", with([](auto& b) { b[b.size() - 1] ^= 1; }), "do not add up"},
        {"bytes after the end", with([](auto& b) { b.push_back('K'); }), "after the end record"},
        {"an unknown record", with([](auto& b) { b.push_back(0); }), "after the end record"},
    };
    for (const Case& c : cases) {
        DemoSummary s = summarise_demo(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(s.status, DemoReader::DAMAGED) << c.name;
        EXPECT_THAT(s.error, HasSubstr(c.says)) << c.name << ": " << s.error;
    }
}
