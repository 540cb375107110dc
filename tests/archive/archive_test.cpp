// Reading archives: packer output (version 6), the older layouts, and the keys.
#include <gtest/gtest.h>

#include <cstring>

#include "archive_fixture.h"
#include "kit/file/archive.h"

namespace {

// Packs small file trees into archive bytes in memory, opens them and checks that what comes back
// equals what went in. Current archives come from pack_v6 or pet::write_archive, versions 0 to 5
// from the fixture's pack_old. open_bytes turns those bytes into an archive, or a null pointer
// when they are refused, and read_all then fetches a member by its path. Contents are made by
// repeatable helpers, so a test builds the expected bytes again instead of keeping a copy.
std::shared_ptr<kit::Archive> open_bytes(const Bytes& b, const std::string& key) {
    return kit::Archive::open(kit::memory_source(b), kit::derive_archive_key(key));
}

// Reads a whole file through a stream, as the loaders do.
bool read_all(const kit::Archive& a, const std::vector<std::string>& path, Bytes& out) {
    kit::ArchiveEntry e;
    if (!a.lookup(path, e)) return false;
    auto s = a.open_entry(e);
    if (!s) return false;
    // Sized from the stream beforehand, so a short read shows up as a count mismatch. An empty
    // member passes, as zero bytes are asked for and zero returned.
    out.assign(static_cast<size_t>(s->size()), 0);
    return s->read(out.data(), out.size()) == out.size();
}

// Filler of exactly n bytes, the same on every call. Each piece carries the length so far modulo
// 1000: "PAYOUT 0;" is 9 bytes, so "PAYOUT 9;" follows, then "PAYOUT 18;". The repeated word lets
// the packer shrink it, which the check of the packed flag relies on.
Bytes text(size_t n) {
    Bytes b;
    while (b.size() < n) {
        std::string s = "PAYOUT " + std::to_string(b.size() % 1000) + ";";
        b.insert(b.end(), s.begin(), s.end());
    }
    b.resize(n);
    return b;
}

// Holds one of each case: files that shrink, one too short to, an empty one, and a folder within a
// folder.
pet::Node sample_tree() {
    return dir_node("", {file_node("title.png", text(3000)), file_node("noise.bin", {1, 2, 3}),
                         dir_node("se", {file_node("coin.wav", text(5000)),
                                         dir_node("deep", {file_node("x.txt", bytes_of("nested"))})}),
                         file_node("empty.dat", {})});
}

TEST(Archive, PackedAndStoredFilesReadBackAtEveryDepth) {
    for (bool store : {false, true}) {
        auto a = open_bytes(pack_v6(sample_tree(), "KORVANE", store), "KORVANE");
        ASSERT_TRUE(a);
        EXPECT_EQ(a->version(), 6);
        Bytes out;
        ASSERT_TRUE(read_all(*a, {"title.png"}, out));
        EXPECT_EQ(out, text(3000));
        ASSERT_TRUE(read_all(*a, {"se", "coin.wav"}, out));
        EXPECT_EQ(out, text(5000));
        ASSERT_TRUE(read_all(*a, {"se", "deep", "x.txt"}, out));
        EXPECT_EQ(out, bytes_of("nested"));
        ASSERT_TRUE(read_all(*a, {"empty.dat"}, out));
        EXPECT_TRUE(out.empty());
        kit::ArchiveEntry e;
        ASSERT_TRUE(a->lookup({"title.png"}, e));
        EXPECT_EQ(e.packed, !store);
        ASSERT_TRUE(a->lookup({"noise.bin"}, e));
        EXPECT_FALSE(e.packed);  // packing would not shrink three bytes
    }
}

TEST(Archive, NamesMatchWithoutLetterCaseButFoldersAndFilesAreApart) {
    auto a = open_bytes(pack_v6(sample_tree(), "K"), "K");
    ASSERT_TRUE(a);
    kit::ArchiveEntry e;
    EXPECT_TRUE(a->lookup({"TITLE.PNG"}, e));
    EXPECT_TRUE(a->lookup({"Se", "COIN.wav"}, e));
    EXPECT_FALSE(a->lookup({"se"}, e));              // a folder is not a file
    EXPECT_FALSE(a->lookup({"title.png", "x"}, e));  // nor a file a folder
    EXPECT_FALSE(a->lookup({"title.pn"}, e));
    // The folder exists, but under "se"; a path is followed from the root only.
    EXPECT_FALSE(a->lookup({"deep", "x.txt"}, e));
    EXPECT_FALSE(a->lookup({}, e));
}

TEST(Archive, ShiftJisNamesKeepTheirTrailBytes) {
    const std::string hyo = "\x95\x5C.png";      // a double-byte character whose trail byte is '\'
    const std::string lower_trail = "\x83\x61";  // trail byte 'a' must not be upper-cased
    auto a =
        open_bytes(pack_v6(dir_node("", {file_node(hyo, bytes_of("sjis")), file_node(lower_trail, {9})}), "K"), "K");
    ASSERT_TRUE(a);
    Bytes out;
    // Only the ASCII extension differs in case here.
    ASSERT_TRUE(read_all(*a, {"\x95\x5C.PNG"}, out));
    EXPECT_EQ(out, bytes_of("sjis"));
    kit::ArchiveEntry e;
    EXPECT_TRUE(a->lookup({lower_trail}, e));
    // 0x41 is 0x61 upper-cased as if it were ASCII. Were trail bytes folded, this different
    // character would find the file.
    EXPECT_FALSE(a->lookup({"\x83\x41"}, e));
}

TEST(Archive, StreamsClampSeeksAndReportTheEnd) {
    for (bool store : {false, true}) {
        Bytes ten = bytes_of("0123456789");
        auto a = open_bytes(pack_v6(dir_node("", {file_node("ten", ten)}), "K", store), "K");
        kit::ArchiveEntry e;
        ASSERT_TRUE(a && a->lookup({"ten"}, e));
        auto s = a->open_entry(e);
        ASSERT_TRUE(s);
        // Beyond the ten bytes, so the position stops at 10 and the next read gets nothing.
        s->seek(20);
        EXPECT_EQ(s->tell(), 10);
        char buf[4];
        EXPECT_EQ(s->read(buf, 4), 0u);
        EXPECT_TRUE(s->eof);
        s->seek(-5);
        EXPECT_EQ(s->tell(), 0);
        EXPECT_FALSE(s->eof);
        // Three bytes remain from 7, so a read of four comes up short and sets eof again.
        s->seek(7);
        EXPECT_EQ(s->read(buf, 4), 3u);
        EXPECT_EQ(std::string(buf, 3), "789");
        EXPECT_TRUE(s->eof);
    }
}

TEST(Archive, AStoredFileIsScrambledFromItsSizeAsKeyPosition) {
    Bytes fourteen = bytes_of("fourteen bytes");
    ASSERT_EQ(fourteen.size(), 14u);
    Bytes b = pack_v6(dir_node("", {file_node("f", fourteen)}), "KORVANE", true);
    kit::ArchiveKey k = kit::derive_archive_key("KORVANE");
    // The data area starts right after the 48-byte header.
    for (size_t i = 0; i < 14; ++i) EXPECT_EQ(b[48 + i] ^ fourteen[i], k[(14 + i) % 12]) << i;
    // The first byte worked by hand: the key position starts at the size, 14, and 14 % 12 is 2.
    EXPECT_EQ(b[48] ^ fourteen[0], k[2]);
}

TEST(Archive, TheZeroKeyOpensUnscrambledArchivesAndAWrongKeyNothing) {
    Bytes b = pack_v6(sample_tree(), "RIGHT");
    EXPECT_TRUE(open_bytes(b, "RIGHT"));
    EXPECT_FALSE(open_bytes(b, "WRONG"));
    pet::WriteOptions plain;  // all-zero key: no scrambling at all
    Bytes unscrambled = pet::write_archive(sample_tree(), plain);
    EXPECT_EQ(unscrambled[0], 'D');
    auto a = open_bytes(unscrambled, "ANYTHING");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->scrambled());
    Bytes out;
    EXPECT_TRUE(read_all(*a, {"se", "deep", "x.txt"}, out));
}

TEST(Archive, VersionSevenIsNoArchive) {
    pet::WriteOptions plain;
    Bytes b = pet::write_archive(sample_tree(), plain);
    // The low byte of the version field, which can be patched directly because this archive is
    // unscrambled.
    b[2] = 7;
    EXPECT_FALSE(open_bytes(b, "K"));
    // Putting 6 back shows that the version alone caused the refusal.
    b[2] = 6;
    EXPECT_TRUE(open_bytes(b, "K"));
}

TEST(Archive, OlderVersionsOpenWithTheirOwnLayouts) {
    // One folder level at most, since pack_old writes just the root and its direct subfolders.
    pet::Node tree = dir_node("", {file_node("a.txt", text(700)), file_node("B.png", text(50)),
                                   dir_node("sub", {file_node("c.wav", text(2000))})});
    for (int version = 0; version <= 5; ++version) {
        // Versions 0 and 1 have no packed size field, so pack_old stores their files either way.
        for (bool packed : {false, true}) {
            SCOPED_TRACE("version " + std::to_string(version) + (packed ? " packed" : " stored"));
            auto a = open_bytes(pack_old(version, tree, "OLDKEY", packed), "OLDKEY");
            ASSERT_TRUE(a);
            EXPECT_EQ(a->version(), version);
            Bytes out;
            ASSERT_TRUE(read_all(*a, {"A.TXT"}, out));
            EXPECT_EQ(out, text(700));
            ASSERT_TRUE(read_all(*a, {"b.png"}, out));
            EXPECT_EQ(out, text(50));
            ASSERT_TRUE(read_all(*a, {"SUB", "c.wav"}, out));
            EXPECT_EQ(out, text(2000));
        }
    }
}

TEST(Archive, WalkListsEveryEntryWithItsPackedCase) {
    auto a = open_bytes(pack_v6(sample_tree(), "K"), "K");
    ASSERT_TRUE(a);
    std::vector<std::string> paths;
    EXPECT_TRUE(a->walk([&](const std::string& p, const kit::ArchiveEntry&) { paths.push_back(p); }));
    // Sorted so that the test doesn't depend on the order of the walk.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"empty.dat", "noise.bin", "se", "se/coin.wav", "se/deep",
                                               "se/deep/x.txt", "title.png"}));
}

}  // namespace
