// The file layer: an archive standing in for a folder of the path wins over the
// folder, a member missing from it fails, and without one the plain file opens.
#include <gtest/gtest.h>

#include "file_layer_fixture.h"
#include "kit/file.h"
#include "kit/file/archive_path.h"

namespace {

class FileLayer : public FileLayerTest {
protected:
    // Reads through the file layer; nullopt-like false when the open fails.
    bool load(const std::string& path, Bytes& out) { return kit::read_resource(path.c_str(), out); }

    void pack_data(const pet::Node& tree, const std::string& key = "TESTKEY") {
        write_file(dir.file("data.pet"), pack_v6(tree, key));
    }
};

TEST_F(FileLayer, TheArchiveIsPreferredToTheFolder) {
    write_file(dir.file("data/title.png"), bytes_of("plain"));
    write_file(dir.file("data/gauge.png"), bytes_of("plain gauge"));
    pack_data(dir_node("", {file_node("title.png", bytes_of("packed"))}));
    Bytes out;
    ASSERT_TRUE(load(dir.file("data/title.png"), out));
    EXPECT_EQ(out, bytes_of("packed"));
    EXPECT_FALSE(load(dir.file("data/gauge.png"), out));  // not in the archive: no plain file either
    EXPECT_EQ(kit::file_open(dir.file("data/gauge.png").c_str()), -1);
}

TEST_F(FileLayer, WithoutAnArchiveThePlainFileOpens) {
    write_file(dir.file("data/title.png"), bytes_of("plain"));
    Bytes out;
    ASSERT_TRUE(load(dir.file("data/title.png"), out));
    EXPECT_EQ(out, bytes_of("plain"));
    EXPECT_FALSE(load(dir.file("data/missing.png"), out));
}

TEST_F(FileLayer, ADamagedOrForeignArchiveCountsAsAbsent) {
    write_file(dir.file("data/title.png"), bytes_of("plain"));
    pet::WriteOptions unscrambled;
    Bytes version7 = pet::write_archive(dir_node("", {file_node("title.png", bytes_of("packed"))}), unscrambled);
    version7[2] = 7;
    write_file(dir.file("data.pet"), version7);
    Bytes out;
    ASSERT_TRUE(load(dir.file("data/title.png"), out));
    EXPECT_EQ(out, bytes_of("plain"));
    pack_data(dir_node("", {file_node("title.png", bytes_of("packed"))}), "OTHERKEY");
    kit::close_archives();
    ASSERT_TRUE(load(dir.file("data/title.png"), out));
    EXPECT_EQ(out, bytes_of("plain"));
}

TEST_F(FileLayer, RelativePathsStartAtTheDataRoot) {
    write_file(dir.file("data/title.png"), bytes_of("plain"));
    TempDir packed;
    write_file(packed.file("data.pet"), pack_v6(dir_node("", {file_node("title.png", bytes_of("packed"))}), "TESTKEY"));
    Bytes out;
    kit::set_data_root(dir.path.string());
    EXPECT_TRUE(load("data/title.png", out));
    EXPECT_EQ(out, bytes_of("plain"));
    kit::set_data_root(packed.path.string());
    EXPECT_TRUE(load("data/title.png", out));
    EXPECT_EQ(out, bytes_of("packed"));
    EXPECT_TRUE(load(dir.file("data/title.png"), out));  // an absolute path ignores the root
    EXPECT_EQ(out, bytes_of("plain"));
    kit::set_data_root("");
}

TEST_F(FileLayer, LookupIgnoresLetterCaseInsideTheArchive) {
    pack_data(dir_node("", {file_node("title.png", bytes_of("t")), dir_node("Se", {file_node("Coin.WAV", {7})})}));
    Bytes out;
    EXPECT_TRUE(load(dir.file("data/Title.PNG"), out));
    EXPECT_TRUE(load(dir.file("data/se/coin.wav"), out));
    EXPECT_TRUE(load(dir.file("data\\SE\\COIN.wav"), out));
    EXPECT_EQ(out, Bytes{7});
}

TEST_F(FileLayer, AShiftJisNameWithABackslashTrailByteIsOneComponent) {
    const std::string hyo = "\x95\x5C";  // trail byte 0x5C is not a separator
    pack_data(
        dir_node("", {dir_node(hyo, {file_node("a.png", bytes_of("in a folder")), file_node(hyo + ".png", {1})})}));
    Bytes out;
    // Joined as bytes: std::filesystem on Windows would take them for the code page's
    // characters and hand back their UTF-8.
    const std::string data = dir.path.string() + "/data/";
    ASSERT_TRUE(load(data + hyo + "/a.png", out));
    EXPECT_EQ(out, bytes_of("in a folder"));
    EXPECT_TRUE(load(data + hyo + "/" + hyo + ".PNG", out));
}

TEST_F(FileLayer, ShorterFolderPrefixesAreTriedFirstAndTheLastArchiveIsRemembered) {
    // An archive for the test folder itself ("<tmp>/korvane-archive-X.pet") stands
    // in for everything below it, data/ included.
    std::string outer = dir.path.string() + ".pet";
    struct RemoveAtEnd {
        std::string file;
        ~RemoveAtEnd() { std::filesystem::remove(file); }
    } cleanup{outer};
    write_file(outer, pack_v6(dir_node("", {dir_node("data", {file_node("a.png", bytes_of("outer"))})}), "TESTKEY"));
    pack_data(dir_node("", {file_node("a.png", bytes_of("inner")), file_node("b.png", bytes_of("inner b"))}));
    Bytes out;
    ASSERT_TRUE(load(dir.file("data/a.png"), out));
    EXPECT_EQ(out, bytes_of("outer"));
    std::filesystem::remove(outer);
    kit::close_archives();
    ASSERT_TRUE(load(dir.file("data/a.png"), out));
    EXPECT_EQ(out, bytes_of("inner"));
    // The remembered archive now serves its folder even once a shorter one appears.
    write_file(outer, pack_v6(dir_node("", {dir_node("data", {file_node("b.png", bytes_of("outer b"))})}), "TESTKEY"));
    ASSERT_TRUE(load(dir.file("data/b.png"), out));
    EXPECT_EQ(out, bytes_of("inner b"));
}

TEST_F(FileLayer, StreamsKeepTheirArchiveOpenAndSeeksAreClamped) {
    pack_data(dir_node("", {file_node("ten.bin", bytes_of("0123456789"))}));
    int fh = kit::file_open(dir.file("data/ten.bin").c_str());
    ASSERT_GE(fh, 0);
    kit::close_archives();
    std::filesystem::remove(dir.file("data.pet"));
    EXPECT_EQ(kit::file_size(fh), 10);
    EXPECT_TRUE(kit::file_seek(fh, 20, kit::SEEK_FROM_START));
    EXPECT_EQ(kit::file_tell(fh), 10);
    char buf[4];
    EXPECT_EQ(kit::file_read(fh, buf, 4), 0u);
    EXPECT_TRUE(kit::file_eof(fh));
    EXPECT_TRUE(kit::file_seek(fh, -3, kit::SEEK_FROM_END));
    EXPECT_FALSE(kit::file_eof(fh));
    EXPECT_EQ(kit::file_read(fh, buf, 4), 3u);
    EXPECT_EQ(std::string(buf, 3), "789");
    kit::file_close(fh);
}

TEST_F(FileLayer, TheKeyStringIsASettingAndAnEmptyOneIsRefused) {
    pack_data(dir_node("", {file_node("a.png", {1})}), "SECOND");
    Bytes out;
    EXPECT_FALSE(kit::set_archive_key_string(""));
    EXPECT_EQ(kit::archive_key_string(), "TESTKEY");
    ASSERT_TRUE(kit::set_archive_key_string("SECOND"));
    EXPECT_TRUE(load(dir.file("data/a.png"), out));
    // Only the first 12 characters count.
    ASSERT_TRUE(kit::set_archive_key_string("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(kit::archive_key_string(), "ABCDEFGHIJKL");
}

TEST(PathNormalisation, JoinsTheCurrentFolderAndResolvesDots) {
    kit::NormalPath n = kit::normalise_path("data/./x/../Title.png", "/home/Kim/game");
    EXPECT_EQ(n.real, (std::vector<std::string>{"home", "Kim", "game", "data", "Title.png"}));
    EXPECT_EQ(n.upper, (std::vector<std::string>{"HOME", "KIM", "GAME", "DATA", "TITLE.PNG"}));
    n = kit::normalise_path("..\\..\\..\\..\\a.png", "/home/Kim");
    EXPECT_EQ(n.real, (std::vector<std::string>{"a.png"}));
    n = kit::normalise_path("/abs/b.png", "/ignored");
    EXPECT_EQ(n.real, (std::vector<std::string>{"abs", "b.png"}));
    // The current folder is split at "/" only: a backslash there is part of a name.
    n = kit::normalise_path("c.png", "/odd\\name");
    EXPECT_EQ(n.real, (std::vector<std::string>{"odd\\name", "c.png"}));
    n = kit::normalise_path("\x83\x61/\x95\x5C.png", "/");
    EXPECT_EQ(n.upper, (std::vector<std::string>{"\x83\x61", "\x95\x5C.PNG"}));
}

}  // namespace
