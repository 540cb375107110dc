// What the player is told about a save that cannot be used, and which file a run
// writes when the player's own save is kept read-only.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "game_dir.h"

namespace {

// Something that is no file in the save's place, or in its path: permissions would
// not help, so they are not advised.
TEST(SaveAdvice, WhatStandsInTheWayIsNotAPermission) {
    struct Case {
        const char* name;
        void (*make)(const GameDir&);
        const char* args;
    } cases[] = {
        {"a folder at the save's name",
         [](const GameDir& d) { std::filesystem::create_directory(d.path / "KORVANE_SCORE.dat"); }, ""},
        {"a file where the path needs a folder", [](const GameDir& d) { d.write("plain", "x"); },
         "--save-to plain/KORVANE_SCORE.dat"},
    };
    for (const Case& c : cases) {
        GameDir dir;
        c.make(dir);
        GameRun r = dir.run(std::string("--headless --seed 1 --max-frames 2 ") + c.args);
        EXPECT_EQ(r.err.find("chmod"), std::string::npos) << c.name << ": " << r.err;
        EXPECT_FALSE(r.err.empty()) << c.name;
    }
}

// --save-to is a file of its own: the player's read-only save stays as it is and
// the run's end state goes where it was asked to.
TEST(SaveAdvice, SaveToIsWrittenWhenThePlayersSaveIsReadOnly) {
    GameDir dir;
    dir.write("KORVANE_SCORE.dat", std::string(256, '\0') + "-1,50,50,10000,0");
    chmod(dir.file("KORVANE_SCORE.dat").c_str(), 0444);
    GameRun r = dir.run("--headless --seed 1 --max-frames 2 --save-to out.dat");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("out.dat"))) << r.err;
    EXPECT_EQ(r.err.find("out.dat"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("was not saved"), std::string::npos) << r.err;
    chmod(dir.file("KORVANE_SCORE.dat").c_str(), 0644);
}

}  // namespace
