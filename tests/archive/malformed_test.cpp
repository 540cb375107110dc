// Damaged archives are outside input: they fail to open, or fail the open of the
// file they damage, and never read outside memory or loop for ever.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "archive_fixture.h"
#include "kit/file/archive.h"

namespace {

// Reads a little-endian 64-bit field. There is no bounds check: at + 8 must not exceed the size of
// b.
uint64_t le64(const Bytes& b, size_t at) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(b[at + i]) << (8 * i);
    return v;
}

// Overwrites a field in place in the same byte order, so nothing else in the archive moves. The
// eight bytes must already exist.
void set64(Bytes& b, size_t at, uint64_t v) {
    for (int i = 0; i < 8; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// An unscrambled archive, so the test can edit its fields in place.
// Entries: 0 root, 1 a.txt, 2 sub, 3 title.png, 4 sub/b.txt. Records: 0 root, 32 sub.
struct Plain {
    Bytes b;
    // Where the header block starts in the file. The table offsets and the name offsets count from
    // here, not from the start of the file.
    size_t block = 0;
    Plain() {
        // The 400 equal bytes get packed while the 16 different ones stay stored, so the cases
        // below can damage both kinds of entry. Changing names or order here shifts the entry
        // numbers that the cases rely on.
        pet::Node tree =
            dir_node("", {file_node("a.txt", Bytes(400, 'a')), dir_node("sub", {file_node("b.txt", {1, 2})}),
                          file_node("title.png", bytes_of("0123456789abcdef"))});
        pet::WriteOptions plain;
        b = pet::write_archive(tree, plain);
        // Taken once, before any damage, so entry() and record() still find their place after a
        // case has overwritten header field 16.
        block = static_cast<size_t>(le64(b, 16));
    }
    // File position of a 64-byte entry; entry(3) is 192 bytes into the table. The cases use its
    // fields at +0 for the name offset, +8 for attributes, +40 for the data or folder record, +48
    // for the size and +56 for the packed size.
    size_t entry(int i) const { return block + static_cast<size_t>(le64(b, 24)) + 64 * i; }
    // File position of a 32-byte folder record, whose entry count is at +16. A folder entry refers
    // to its record by byte offset, so "sub" holds 32, not 1.
    size_t record(int i) const { return block + static_cast<size_t>(le64(b, 32)) + 32 * i; }
};

// Gives a null pointer when the archive is refused, so callers test the result before using it.
std::shared_ptr<kit::Archive> open(const Bytes& b) {
    return kit::Archive::open(kit::memory_source(b), kit::zero_archive_key());
}

// Every way of touching an archive, each result ignored: it must simply survive.
void exercise(const kit::Archive& a) {
    a.walk([&](const std::string&, const kit::ArchiveEntry& e) {
        Bytes out;
        a.read_entry(e, out);
        if (auto s = a.open_entry(e)) {
            char buf[64];
            // The read starts three bytes before the end and asks for 64, so it must stop short.
            // In a file under three bytes, such as b.txt with 2, the position itself is outside
            // the file.
            s->seek(s->size() - 3);
            s->read(buf, sizeof buf);
        }
    });
    kit::ArchiveEntry e;
    // The intact archive has no "sub" inside "sub". The path leads somewhere only when damage has
    // made a folder point back at itself or its parent.
    a.lookup({"sub", "sub", "sub", "b.txt"}, e);
    a.lookup({"title.png"}, e);
}

// The baseline for the damage cases: without it, a fixture that never opened would make the
// refusals below look right.
TEST(MalformedArchive, TheIntactFixtureReads) {
    Plain p;
    auto a = open(p.b);
    ASSERT_TRUE(a);
    kit::ArchiveEntry e;
    ASSERT_TRUE(a->lookup({"sub", "b.txt"}, e));
    EXPECT_TRUE(a->open_entry(e));
    ASSERT_TRUE(a->lookup({"a.txt"}, e));
    // If a.txt were stored, the cases about packed sizes would no longer test the unpacking path.
    EXPECT_TRUE(e.packed);
}

struct Damage {
    const char* what;
    // Runs on a freshly built archive, so cases cannot affect one another.
    std::function<void(Plain&)> apply;
    bool opens;                     // the archive itself still opens
    std::vector<std::string> path;  // and this file...
    bool found;                     // ...is still found
    bool readable;                  // ...and opens
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class Damaged : public ::testing::TestWithParam<Damage> {};

// Checks in the order a reader works: open, look up, open the entry. A refused archive ends the
// test there, so the path and the last two flags of such a case are not looked at.
TEST_P(Damaged, FailsSafely) {
    const Damage& d = GetParam();
    Plain p;
    d.apply(p);
    auto a = open(p.b);
    ASSERT_EQ(static_cast<bool>(a), d.opens);
    if (!a) return;
    kit::ArchiveEntry e;
    ASSERT_EQ(a->lookup(d.path, e), d.found);
    if (d.found) {
        EXPECT_EQ(static_cast<bool>(a->open_entry(e)), d.readable);
    }
    // Runs even when the file was not found, because the damage may also upset the walk or the
    // neighbouring entries.
    exercise(*a);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Damaged,
    ::testing::Values(
        Damage{"header block larger than the file",
               [](Plain& p) {
                   // Sets the 32-bit header block size to its maximum, far beyond this small file.
                   for (int i = 4; i < 8; ++i) p.b[i] = 0xFF;
               },
               false,
               {},
               false,
               false},
        Damage{"header block offset past the end",
               [](Plain& p) { set64(p.b, 16, p.b.size() + 1); },
               false,
               {},
               false,
               false},
        Damage{"data area past the end", [](Plain& p) { set64(p.b, 8, UINT64_MAX - 3); }, false, {}, false, false},
        Damage{"directory table outside the block",
               [](Plain& p) { set64(p.b, 32, UINT64_MAX - 8); },
               false,
               {},
               false,
               false},
        Damage{"root entry count beyond the table",
               [](Plain& p) { set64(p.b, p.record(0) + 16, UINT64_MAX / 2); },
               false,
               {},
               false,
               false},
        Damage{"truncated file", [](Plain& p) { p.b.resize(p.b.size() - 10); }, false, {}, false, false},
        Damage{"name offset outside the block",
               [](Plain& p) { set64(p.b, p.entry(3), UINT64_MAX - 1); },
               true,
               {"title.png"},
               false,
               false},
        Damage{"name units beyond the block",
               [](Plain& p) {
                   // The name offset counts from the header block. The two bytes found there are
                   // set to a count of 65535 units, more than the whole archive could hold.
                   size_t n = p.block + le64(p.b, p.entry(3));
                   p.b[n] = 0xFF;
                   p.b[n + 1] = 0xFF;
               },
               true,
               {"title.png"},
               false,
               false},
        Damage{"stored data past the end",
               [](Plain& p) { set64(p.b, p.entry(3) + 40, p.b.size()); },
               true,
               {"title.png"},
               true,
               false},
        Damage{"stored size overflowing",
               [](Plain& p) { set64(p.b, p.entry(3) + 48, UINT64_MAX - 10); },
               true,
               {"title.png"},
               true,
               false},
        Damage{"packed size past the end",
               [](Plain& p) { set64(p.b, p.entry(1) + 56, 1u << 30); },
               true,
               {"a.txt"},
               true,
               false},
        Damage{"entry size disagrees with the block",
               [](Plain& p) { set64(p.b, p.entry(1) + 48, 401); },
               true,
               {"a.txt"},
               true,
               false},
        Damage{"folder record outside the table",
               [](Plain& p) { set64(p.b, p.entry(2) + 40, 1u << 20); },
               true,
               {"sub", "b.txt"},
               false,
               false},
        Damage{"folder pointing back at the root",
               [](Plain& p) { set64(p.b, p.entry(2) + 40, 0); },
               true,
               {"sub", "sub", "a.txt"},
               true,
               true},
        Damage{"folder pointing at itself",
               [](Plain& p) {
                   // Turns sub/b.txt into a folder whose record is the one it is listed in, so
                   // each further "b.txt" finds the same entry again. The path has an end, so the
                   // lookup has one too, but it ends on a folder and not on a file.
                   set64(p.b, p.entry(4) + 8, 0x10);
                   set64(p.b, p.entry(4) + 40, 32);
               },
               true,
               {"sub", "b.txt", "b.txt", "b.txt"},
               false,
               false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(MalformedArchive, CyclesEndTheWalkAndAreReported) {
    Plain p;
    set64(p.b, p.entry(2) + 40, 0);  // "sub" is the root again
    auto a = open(p.b);
    ASSERT_TRUE(a);
    int visits = 0;
    // The walk has no path to limit it, so it must notice the repeated folder itself, and it
    // returns false to say that the listing is not complete.
    EXPECT_FALSE(a->walk([&](const std::string&, const kit::ArchiveEntry&) { ++visits; }));
    // The fixture has four entries besides the root, so a fifth visit would mean that one was seen
    // twice.
    EXPECT_LE(visits, 4);
}

TEST(MalformedArchive, RandomDamageNeverCrashes) {
    Plain p;
    std::mt19937 rng(2024);
    // Each round starts from the intact bytes and flips 1 to 8 random bits, so damage does not
    // pile up. Nothing is expected of the result: the test passes if no round crashes or hangs.
    // The fixed seed makes a failing round repeatable.
    for (int round = 0; round < 3000; ++round) {
        Bytes b = p.b;
        int flips = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < flips; ++i) b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        if (auto a = open(b)) exercise(*a);
    }
}

}  // namespace
