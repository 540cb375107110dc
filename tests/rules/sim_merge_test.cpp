// korvane-sim across processes: shards, their JSON and the merge.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"

namespace {

// status is the exit code, or -1 if the process did not exit normally; out and err hold the whole
// streams.
struct Result {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next command reads it.
void spill(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Each run goes through the shell with its output sent to two files in dir. The next run
// overwrites them, so run copies both into the Result before it returns.
class SimFiles : public ::testing::Test {
protected:
    TempDir dir;  // the runs' files, removed with the test
    std::string path(const std::string& name) const { return dir.file(name); }
    // Runs korvane-sim with these arguments (or, with sim false, the command as given).
    Result run(const std::string& args, bool sim = true) const {
        const std::string out = path("stdout"), err = path("stderr");
        const std::string cmd =
            (sim ? quoted(KORVANE_SIM_BINARY) + " " : std::string()) + args + " >" + quoted(out) + " 2>" + quoted(err);
        const int status = std::system(cmd.c_str());
        Result r;
        // system returns a wait status, not the exit code: an exit with 2 has to be unpacked to
        // give 2, and an end by signal becomes -1.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }
    static std::string quoted(const std::string& file) {
        std::string q(1, '"');
        q.append(file).push_back('"');
        return q;
    }
    // Plays a run and keeps its JSON in a file.
    std::string shard_file(const std::string& name, const std::string& args) const {
        const Result r = run(args + " --json");
        // EXPECT rather than ASSERT, since a fatal check returns no value and fits void functions
        // only. The path returned below is already quoted for use in a later command.
        EXPECT_EQ(r.status, 0) << args << r.err;
        spill(path(name), r.out);
        return quoted(path(name));
    }
};

// The output must match byte for byte, although one run uses threads and the other separate
// processes. 100001 games do not divide by three, so the shards cannot all be the same size.
TEST_F(SimFiles, ShardsMergedEqualTheSameShardsInOneProcess) {
    for (const char* run_args :
         {"--setting 6 --games 100001 --seed 5 --bet 2", "--all-settings --games 10000 --seed 8"}) {
        const std::string base = run_args;
        const Result whole = run(base + " --threads 3 --json");
        ASSERT_EQ(whole.status, 0) << whole.err;
        const std::string a = shard_file("a", base + " --shard 1/3"), b = shard_file("b", base + " --shard 2/3"),
                          c = shard_file("c", base + " --shard 3/3");
        // In any order: the sum is the sum.
        const Result merged = run("merge " + c + " " + a + " " + b);
        ASSERT_EQ(merged.status, 0) << merged.err;
        EXPECT_EQ(merged.out, whole.out) << run_args;
        EXPECT_NE(merged.out.find("\"rtp_ci95\": ["), std::string::npos);
    }
}

TEST_F(SimFiles, ShardsPlayDifferentGames) {
    const Result one = run("--setting 3 --games 100000 --shard 1/2 --json");
    const Result two = run("--setting 3 --games 100000 --shard 2/2 --json");
    ASSERT_EQ(one.status, 0);
    ASSERT_EQ(two.status, 0);
    // Takes forty characters from the key on, so that other members that differ cannot make the
    // test pass. Were the key absent, substr would throw.
    const auto coins_out = [](const std::string& s) { return s.substr(s.find("\"coins_out\""), 40); };
    EXPECT_NE(coins_out(one.out), coins_out(two.out));
}

// Each refusal has the same form: exit status 2, the reason on stderr and an empty stdout.
TEST_F(SimFiles, BadMergeInputSaysWhyAndExitsWithTwo) {
    const Result three = run("--setting 3 --games 20000 --bet 1 --json");
    const Result four = run("--setting 4 --games 20000 --bet 1 --json");
    const Result bet2 = run("--setting 3 --games 20000 --bet 2 --json");
    ASSERT_EQ(three.status, 0);
    spill(path("three"), three.out);
    spill(path("four"), four.out);
    spill(path("bet2"), bet2.out);
    // The counts without their "hits" member (the first "hits" is the counts' own).
    std::string missing = three.out;
    const size_t counts = missing.find("\"counts\"");
    const size_t hits = missing.find("\"hits\": ", counts);
    // Erases up to the next key, comma included, so the rest is still valid JSON and the absent
    // member is the one thing to complain about.
    missing.erase(hits, missing.find("\"pay_sum\"", hits) - hits);
    spill(path("missing"), missing);
    spill(path("truncated"), three.out.substr(0, three.out.size() / 2));
    spill(path("empty"), "");
    spill(path("text"), "Setting 3   games 20000\n");
    auto q = [&](const char* name) { return quoted(path(name)); };
    // Each entry pairs the merge arguments with words the error must contain. The same file given
    // twice is refused, as its games would count double.
    const struct {
        std::string files, says;
    } cases[] = {
        {q("three") + " " + q("missing"), "missing \"hits\""},
        {q("three") + " " + q("four"), "different settings"},
        {q("three") + " " + q("bet2"), "different bets"},
        {q("three") + " " + q("truncated"), "truncated"},
        {q("empty"), "truncated"},
        {q("text"), "not valid JSON"},
        {q("three") + " " + q("three"), "the same games twice"},
        {q("nowhere"), "cannot be read"},
        {"", "at least one file"},
    };
    for (const auto& c : cases) {
        const Result r = run("merge " + c.files);
        EXPECT_EQ(r.status, 2) << c.files;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.files << "\n" << r.err;
        EXPECT_TRUE(r.out.empty()) << c.files;
    }
}

// One file that opens anywhere: charts inline, nothing to run and nothing to fetch.
TEST_F(SimFiles, ReportIsOneSelfContainedPageFromTheSameCounts) {
    const std::string a = shard_file("a", "--all-settings --games 10000 --shard 1/2");
    const std::string b = shard_file("b", "--all-settings --games 10000 --shard 2/2");
    // Both commands must write the same page, so nothing in it may tell threads from shards or a
    // played run from a merged one.
    for (const std::string& args :
         {std::string("--all-settings --games 10000 --threads 2 --sessions 8 --report \"") + path("run.html") + "\"",
          "merge --sessions 8 --report \"" + path("merge.html") + "\" " + a + " " + b}) {
        ASSERT_EQ(run(args).status, 0) << args;
    }
    const std::string page = slurp(path("run.html"));
    EXPECT_EQ(page, slurp(path("merge.html")));
    // rfind with position 0 looks at the start alone, which makes this a prefix test.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    for (const char* absent : {"<script", "src=", "href=", "@import", "url("})
        EXPECT_EQ(page.find(absent), std::string::npos) << absent;
    size_t sections = 0, charts = 0;
    for (size_t at = page.find("<h2>Setting "); at != std::string::npos; at = page.find("<h2>Setting ", at + 1))
        ++sections;
    // The total expected is 2 + 7 * 3 + 7 * 2 = 37; the last term stands for two bets at each of
    // the seven settings.
    for (size_t at = page.find("<svg"); at != std::string::npos; at = page.find("<svg", at + 1)) ++charts;
    EXPECT_EQ(sections, 7u);
    // Return and hit frequency; per setting convergence, wins, lengths; a session chart per setting and bet.
    EXPECT_EQ(charts, 2u + 7 * 3 + 7 * 2);
    // The names the payout table shows, not the code's.
    EXPECT_NE(page.find("WILD BLACK-WILD WILD"), std::string::npos);
    for (const char* code : {"TOP_LINE", "BAR_A", "CHERRY_CHANCE"})
        EXPECT_EQ(page.find(code), std::string::npos) << code;
    // Plain words before any table, returns in %.
    EXPECT_LT(page.find("In plain words"), page.find("<table"));
    // A return of 2.9026 times the bet, written in percent.
    EXPECT_NE(page.find("290.26%"), std::string::npos);
}

// Progress is for people watching: on a terminal (script(1) gives the run one) it
// shows, into a file or a pipe it does not.
TEST_F(SimFiles, ProgressOnATerminalOnly) {
    const Result file = run("--setting 0 --games 300000 --threads 1");
    ASSERT_EQ(file.status, 0);
    EXPECT_TRUE(file.err.empty()) << file.err;
    // A trial run settles whether script exists and works. Without it the terminal half is
    // skipped, after the file half has been checked.
    if (std::system("script -qec true /dev/null >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) here";
    // With sim false the command is passed as it stands. script copies what appears on its
    // terminal to its own stdout, so progress turns up in out, not in err.
    const Result tty = run(
        "script -qec '\"" + std::string(KORVANE_SIM_BINARY) + "\" --setting 0 --games 300000 --threads 1' /dev/null",
        false);
    ASSERT_EQ(tty.status, 0);
    EXPECT_NE(tty.out.find("of 300000 games"), std::string::npos) << tty.out;
    EXPECT_NE(tty.out.find("games/s"), std::string::npos);
    EXPECT_NE(tty.out.find("Setting 0"), std::string::npos);
}

// The exact figures are computed, not played, so no number of games is given and the JSON has no
// counts member.
TEST_F(SimFiles, ExactAloneNeedsNoGames) {
    const Result text = run("--exact");
    ASSERT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("      6       2.9"), std::string::npos) << text.out;
    const Result json = run("--exact --setting 0 --json");
    ASSERT_EQ(json.status, 0);
    // The figures are cut short so that further digits do not matter. 0.0000763 is 1 / 13101,
    // TOP_LINE's single number in the normal range of setting 0.
    for (const char* key :
         {"\"rtp\": 1.29", "\"hit_frequency\"", "\"chance_share\"", "\"chance_entries_per_paid_game\"",
          "\"mean_chance_games\"", "\"fresh_rtp_normal\": 0.756",
          "\"fresh_draws\": {\"normal\": {\"TOP_LINE\": 0.0000763", "\"chance_time_one_in_paid_games\": 62.7",
          "\"paid_game_win\": {", "\"standard_deviation\": 20.4", "\"volatility_index\": {\"value\": 33.6",
          "\"confidence\": 0.90", "\"top_award\": {\"outcome\": \"TOP_LINE\"",
          "\"pay_table\": {\"normal\": {\"TOP_LINE\": {\"label\": \"WILD BLACK-WILD WILD\", \"probability\"",
          "\"return_share\"", "\"pick_odds\": {\"weight\": 2, \"out_of\": 23}", "\"rtp_over_setting_odds\": 1.89"})
        EXPECT_NE(json.out.find(key), std::string::npos) << key;
    EXPECT_EQ(json.out.find("\"counts\""), std::string::npos);
}

}  // namespace
