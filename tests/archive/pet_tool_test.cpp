// korvane-pet from the command line: pack, list, verify, extract.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "run_program.h"

using ::testing::HasSubstr;

namespace {

// Quoted once here, so that a build path with spaces stays one word in the shell commands below.
const std::string PET = shell_quoted(KORVANE_PET_BINARY);

class PetTool : public ::testing::Test {
protected:
    // The inputs differ on purpose: a long run that packs well, nested folders, a name in mixed
    // case, a file of one byte and an empty one.
    void SetUp() override {
        write_file(dir.file("in/title.png"), Bytes(5000, 'x'));
        write_file(dir.file("in/se/coin.wav"), bytes_of("coin coin coin coin coin coin"));
        write_file(dir.file("in/se/deep/Mixed.Case"), bytes_of("z"));
        write_file(dir.file("in/empty"), {});
    }
    // By default the key variable is removed from the environment, so a value set on the
    // developer's machine cannot change the results. A test that wants one passes its own
    // assignment as `env`.
    ProgramRun pet(const std::string& args, const std::string& env = "env -u KORVANE_ARCHIVE_KEY") {
        return run_program(env + " " + PET + " " + args);
    }
    std::string in() const { return shell_quoted(dir.file("in")); }
    std::string pet_file() const { return shell_quoted(dir.file("data.pet")); }
    // gtest builds a new fixture for each test, so every test packs into its own folder.
    TempDir dir;
};

TEST_F(PetTool, PackedFoldersVerifyAndExtractToTheSameFiles) {
    for (const char* store : {"", " --store"}) {
        ASSERT_EQ(pet("pack " + in() + " " + pet_file() + " --key K1" + store).code, 0);
        ProgramRun r = pet("verify " + pet_file() + " " + in() + " --key K1");
        EXPECT_EQ(r.code, 0) << r.out;
        // Without this, the files extracted in the first round could hide a failed extraction in
        // the second.
        std::filesystem::remove_all(dir.file("out"));
        ASSERT_EQ(pet("extract " + pet_file() + " " + shell_quoted(dir.file("out")) + " --key K1").code, 0);
        EXPECT_EQ(read_bytes(dir.file("out/se/deep/Mixed.Case")), bytes_of("z"));
        EXPECT_EQ(read_bytes(dir.file("out/title.png")), Bytes(5000, 'x'));
        EXPECT_TRUE(std::filesystem::exists(dir.file("out/empty")));
        // Verifying against the extracted folder compares the whole tree, including files the
        // checks above do not name.
        r = pet("verify " + pet_file() + " " + shell_quoted(dir.file("out")) + " --key K1");
        EXPECT_EQ(r.code, 0) << r.out;
    }
}

TEST_F(PetTool, ListShowsSizesAndPacking) {
    ASSERT_EQ(pet("pack " + in() + " " + pet_file() + " --key K1").code, 0);
    ProgramRun r = pet("list " + pet_file() + " --key K1");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("se/deep/Mixed.Case"));
    EXPECT_THAT(r.out, HasSubstr("5000"));
    EXPECT_THAT(r.out, HasSubstr("stored"));  // the one-byte file
}

// The folder is changed after packing in three ways: one file altered, one added, one removed. All
// three must be reported in a single run, so verify may not stop at the first. Exit code 1 means a
// difference, while 2 is kept for bad command lines.
TEST_F(PetTool, VerifyNamesEveryDifference) {
    ASSERT_EQ(pet("pack " + in() + " " + pet_file()).code, 0);
    write_file(dir.file("in/se/coin.wav"), bytes_of("changed"));
    write_file(dir.file("in/new.png"), bytes_of("new"));
    std::filesystem::remove(dir.file("in/empty"));
    ProgramRun r = pet("verify " + pet_file() + " " + in());
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.out, HasSubstr("contents differ: se/coin.wav"));
    EXPECT_THAT(r.out, HasSubstr("only in the folder: new.png"));
    EXPECT_THAT(r.out, HasSubstr("only in the archive: empty"));
}

TEST_F(PetTool, TheKeyComesFromTheOptionTheEnvironmentOrTheBuild) {
    ASSERT_EQ(pet("pack " + in() + " " + pet_file(), "KORVANE_ARCHIVE_KEY=ENVKEY").code, 0);
    // The variable is unset again here, so this succeeds only if pack really used ENVKEY.
    EXPECT_EQ(pet("list " + pet_file() + " --key ENVKEY").code, 0);
    EXPECT_NE(pet("list " + pet_file() + " --key OTHER").code, 0);
    ASSERT_EQ(pet("pack " + in() + " " + pet_file()).code, 0);
    // The macro is a string literal joined to the command unquoted, so the default key must be a
    // word the shell leaves as it is.
    EXPECT_EQ(pet("list " + pet_file() + " --key " KORVANE_DEFAULT_ARCHIVE_KEY).code, 0);
    // The shell turns '' into an empty argument, which is refused as a bad command line instead of
    // falling back to another key.
    ProgramRun r = pet("list " + pet_file() + " --key ''");
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.out, HasSubstr("must not be empty"));
}

// Scripts can tell the two failures apart: 2 for a missing argument or unknown option, 1 for a
// sound command whose input is absent or is not an archive.
TEST_F(PetTool, BadCommandLinesAndInputsFail) {
    EXPECT_EQ(pet("").code, 2);
    EXPECT_EQ(pet("pack " + in()).code, 2);
    EXPECT_EQ(pet("pack " + in() + " x.pet --fast").code, 2);
    EXPECT_EQ(pet("pack " + shell_quoted(dir.file("nothing")) + " " + pet_file()).code, 1);
    write_file(dir.file("junk.pet"), bytes_of("junk"));
    EXPECT_EQ(pet("list " + shell_quoted(dir.file("junk.pet"))).code, 1);
}

}  // namespace
