#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/RunProgram.h"
#include "platform/sim/Sweep.h"
#include "platform/sim/SweepMerge.h"
#include "platform/sim/SweepShard.h"
#include "platform/sim/SimFiles.h"

#ifndef TESSARO_EXE
#define TESSARO_EXE ""
#endif

namespace fs = std::filesystem;

namespace {

using platform::sim::Sweep;
using platform::sim::SweepMerge;
using platform::sim::SweepOptions;
using platform::sim::SweepShard;

// Shard I of N flies every N-th job from job I - 1, so a sweep's long levels are shared out
// instead of falling to the last shards.
TEST(SweepShardTest, ShardsTakeEveryJobOnceInTurn) {
    struct Case {
        int count;
        int shards;
    };
    for (const Case& c : {Case{16, 3}, Case{16, 16}, Case{7, 4}, Case{1, 1}, Case{100003, 9999}}) {
        std::vector<int> owner(static_cast<size_t>(c.count), 0);
        int smallest = c.count, largest = 0;
        for (int shard = 1; shard <= c.shards; ++shard) {
            const int size = Sweep::shardSize(shard, c.shards, c.count);
            for (int i = 0; i < size; ++i) {
                const int job = Sweep::shardJob(shard, c.shards, i);
                ASSERT_LT(job, c.count) << c.count << " in " << c.shards;
                EXPECT_EQ(owner[static_cast<size_t>(job)], 0) << "job " << job << " in two shards";
                owner[static_cast<size_t>(job)] = shard;
                EXPECT_EQ(job % c.shards, shard - 1);
            }
            smallest = std::min(smallest, size);
            largest = std::max(largest, size);
        }
        EXPECT_EQ(std::count(owner.begin(), owner.end(), 0), 0) << c.count << " in " << c.shards << ": a job in none";
        EXPECT_LE(largest - smallest, 1) << "shards differ by one mission at most";
        EXPECT_GE(smallest, 1);
    }
    // A sweep of 2 levels x 4 missions in 4 shards: each shard flies both levels.
    SweepOptions o;
    o.levels = {1, 7};
    o.planes = {0};
    o.refits = {0, 5};
    o.runs = 2;
    const Sweep sweep(o);
    for (int shard = 1; shard <= 4; ++shard)
        EXPECT_NE(sweep.jobOf(Sweep::shardJob(shard, 4, 0)).level, sweep.jobOf(Sweep::shardJob(shard, 4, 1)).level)
            << "shard " << shard;
}

SweepShard sampleShard() {
    SweepShard s;
    s.shards = 3;
    s.shard = 2;
    s.options.levels = {1, 8};
    s.options.planes = {0, 3};
    s.options.refits = {0, 5};
    s.options.runs = 2;
    s.options.seed = -4;
    s.options.maxTime = 40;
    s.sides = {{"", "0123456789abcdef"}};
    for (int i = 0; i < Sweep::shardSize(2, 3, 16); ++i)
        s.answers.push_back("won 3 100 " + std::to_string(1000 + Sweep::shardJob(2, 3, i)) + " 0 1 163.216675 4 1 80.25 -");
    // A pilot of its own, with a delay that six digits would not bring back.
    std::string error;
    s.options.pilot = *platform::sim::PilotSkill::parse("average,aim=8,reaction=123.4567", error);
    return s;
}

TEST(SweepShardTest, ADocumentReadsBackAsTheSameShard) {
    const SweepShard s = sampleShard();
    std::string error;
    const auto back = SweepShard::parse(s.json(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->json(), s.json());
    EXPECT_EQ(back->sweepKey(), s.sweepKey());
    EXPECT_EQ(back->options.seed, -4);
    EXPECT_FALSE(back->options.comparing());
    EXPECT_EQ(back->options.pilot.describe(), s.options.pilot.describe());
    EXPECT_EQ(back->options.pilot.reaction, s.options.pilot.reaction) << "the delay comes back exactly";
    EXPECT_EQ(back->options.pilot.aimNoise, 8.0f);
    EXPECT_EQ(back->options.reactionAxis(), std::vector<int>{123});

    SweepShard other = s;
    other.options.seed = 5;
    EXPECT_NE(other.sweepKey(), s.sweepKey()) << "another seed is another sweep";
    other = s;
    other.sides[0].rules = "fedcba9876543210";
    EXPECT_NE(other.sweepKey(), s.sweepKey()) << "another ConfigData is another sweep";
    other = s;
    other.options.pilot = *platform::sim::PilotSkill::preset("novice");
    EXPECT_NE(other.sweepKey(), s.sweepKey()) << "another pilot is another sweep";
    other = s;
    other.options.pilot.greed = 0.5f;
    EXPECT_NE(other.sweepKey(), s.sweepKey()) << "so is a pilot changed in one value";
    other = s;
    other.options.reactions = {0, 123};
    EXPECT_NE(other.sweepKey(), s.sweepKey()) << "and other reaction delays";
}

// A shard file is outside input: each of these is refused with the field named.
TEST(SweepShardTest, DocumentsThatDoNotFitAreRefused) {
    const std::string good = sampleShard().json();
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        const char* named;
    };
    const Case cases[] = {
        {"[]", "not a JSON document"},
        {good.substr(0, good.size() / 2), "not a JSON document"},
        {replaced("\"shard\": 2", "\"shard\": 4"), "\"shard\""},
        {replaced("\"shard\": 2", "\"shard\": 0"), "\"shard\""},
        {replaced("\"shards\": 3", "\"shards\": 20000"), "\"shards\""},
        {replaced("\"levels\": [1, 8]", "\"levels\": [1, 10]"), "\"levels\""},
        {replaced("\"levels\": [1, 8]", "\"levels\": [1, 1]"), "\"levels\""},
        {replaced("\"planes\": [0, 3]", "\"planes\": []"), "\"planes\""},
        {replaced("\"runs\": 2", "\"runs\": 0"), "\"runs\""},
        {replaced("\"seed\": -4", "\"seed\": 9007199254740993"), "\"seed\""},
        {replaced("\"maxTime\": 40.0", "\"maxTime\": -1"), "\"maxTime\""},
        {replaced("0123456789abcdef", "not a digest"), "\"rules\""},
        {replaced("\"won 3 100 1004 0 1 163.216675 4 1 80.25 -\", ", ""), "answers of 5 missions"},
        {replaced("\"answers\": [", "\"answers\": [\"won 3 100 1 0 1 1 0 0 -1 -\", "), "answers of 5 missions"},
        {replaced("won 3 100 1007 0 1 163.216675 4 1 80.25 -", "won 3 100"), "mission 8 cannot"},
        {replaced("won 3 100 1007 0 1 163.216675 4 1 80.25 -", "won 3 100 1007 0 1 163.216675"), "mission 8 cannot"},
        {replaced("\"won 3 100 1007 0 1 163.216675 4 1 80.25 -\"", "7"), "mission 8 cannot"},
        {replaced("\"pilot\": \"average,", "\"pilot\": \"nobody,"), "\"pilot\": --pilot must be"},
        {replaced("aim=8", "aim=900"), "\"pilot\": --pilot aim="},
        {replaced("\"pilot\": \"", "\"pilot\": 7, \"x\": \""), "\"pilot\" must be text"},
        {replaced("\"reactionsMs\": [123]", "\"reactionsMs\": [250, 0]"), "\"reactionsMs\" must rise"},
        {replaced("\"reactionsMs\": [123]", "\"reactionsMs\": [0, 2001]"), "\"reactionsMs\""},
        {replaced("\"reactionsMs\": [123]", "\"reactionsMs\": []"), "\"reactionsMs\""},
        {replaced("\"shards\": 3", "\"shards\": 20"), "do not split into 20 shards"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SweepShard::parse(c.text, error)) << c.named;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST(SweepMergeTest, TakesShardFilesAndItsOut) {
    const auto r = SweepMerge::parse({"--merge", "a.shard.json", "--out", "x/y", "b.shard.json"});
    ASSERT_EQ(r.outcome, SweepMerge::Outcome::Run) << r.message;
    EXPECT_EQ(r.options.shards, (std::vector<std::string>{"a.shard.json", "b.shard.json"}));
    EXPECT_EQ(r.options.out, "x/y");
    const struct {
        std::vector<std::string> args;
        const char* named;
    } bad[] = {
        {{"--merge"}, "needs the shard files"},
        {{"--merge", "a", "--levels", "1"}, "unknown merge option '--levels'"},
        {{"--merge", "a", "--out"}, "--out needs a value"},
    };
    for (const auto& b : bad) {
        const auto result = SweepMerge::parse(b.args);
        EXPECT_EQ(result.outcome, SweepMerge::Outcome::Error) << b.named;
        EXPECT_NE(result.message.find(b.named), std::string::npos) << result.message;
    }
}

// The program: shards flown by separate processes side by side and merged in any order write
// the bytes one run writes; a merge that lacks a shard, has one twice or mixes sweeps writes nothing.
class ShardProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(TESSARO_EXE).empty()) GTEST_SKIP() << "the tessaro program is not part of this build";
        root = fs::temp_directory_path() / ("tessaro-shardtest-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        for (const char* folder : {"tmp", "one", "merged", "shards"}) fs::create_directories(root / folder);
    }
    void TearDown() override { fs::remove_all(root); }
    std::string path(const std::string& name) const { return shellQuote((root / name).string()); }
    ProgramResult shell(const std::string& commands) const {
        return runProgram("export TMPDIR=" + path("tmp") + "; t=" + shellQuote(TESSARO_EXE) + "; " + commands);
    }
    fs::path root;
};

constexpr const char* kSweep = "sim --sweep --levels 1,8 --planes 0,3 --refit 0,5 --runs 2 --max-time 40";

TEST_F(ShardProgram, MergedShardsAreTheOneRunByteForByte) {
    // Long enough for level 1 to be won, so the files hold more than one outcome; then a pilot
    // of its own over two reaction delays, which every shard must carry for the merge to match.
    const struct {
        std::string flags;
        const char* inTable;
    } cases[] = {
        {std::string(kSweep) + " --seed 3 --max-time 170", "      1   100"},
        {std::string(kSweep) + " --seed 3 --max-time 170 --pilot average,aim=8 --reactions 0,250", "0/0/250"},
    };
    for (const auto& c : cases) {
        for (const char* folder : {"one", "merged", "shards"}) {
            fs::remove_all(root / folder);
            fs::create_directories(root / folder);
        }
        const ProgramResult one =
            shell("{ \"$t\" " + c.flags + " --jobs 2 --out " + path("one/sweep") + " >" + path("one.txt") + "; }");
        ASSERT_EQ(one.exitCode, 0) << one.output;
        std::string shards;
        for (int i = 1; i <= 3; ++i)
            shards += "\"$t\" " + c.flags + " --shard " + std::to_string(i) + "/3 --out " +
                      path("shards/s" + std::to_string(i)) + " >/dev/null & ";
        const ProgramResult flown = shell(shards + "wait");
        ASSERT_EQ(flown.exitCode, 0) << flown.output;
        const ProgramResult merged = shell("{ \"$t\" sim --merge --out " + path("merged/sweep") + " " +
                                           path("shards/s3.shard.json") + " " + path("shards/s1.shard.json") + " " +
                                           path("shards/s2.shard.json") + " >" + path("merged.txt") + "; }");
        ASSERT_EQ(merged.exitCode, 0) << merged.output;
        for (const char* file : {"sweep.csv", "sweep.json", "sweep.html", "sweep.png"}) {
            const std::string a = readAll(root / "one" / file);
            EXPECT_FALSE(a.empty()) << file;
            EXPECT_EQ(a, readAll(root / "merged" / file)) << file << " of " << c.flags;
        }
        std::string table = readAll(root / "one.txt");
        std::string mergedTable = readAll(root / "merged.txt");
        table.erase(table.find("wrote "));
        mergedTable.erase(mergedTable.find("wrote "));
        EXPECT_EQ(table, mergedTable);
        EXPECT_NE(table.find(c.inTable), std::string::npos) << table;
        EXPECT_TRUE(fs::is_empty(root / "tmp")) << "every shard's stores are gone";
    }
    EXPECT_NE(readAll(root / "merged" / "sweep.html").find("average,aim=8"), std::string::npos)
        << "the merged page names the pilot the shards flew";
}

TEST_F(ShardProgram, AMergeOfTheWrongShardsWritesNothing) {
    for (int i = 1; i <= 3; ++i) {
        const ProgramResult r = shell("\"$t\" " + std::string(kSweep) + " --shard " + std::to_string(i) + "/3 --out " +
                                      path("shards/s" + std::to_string(i)));
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    const ProgramResult other = shell("\"$t\" " + std::string(kSweep) + " --seed 9 --shard 3/3 --out " + path("shards/other"));
    ASSERT_EQ(other.exitCode, 0) << other.output;
    const ProgramResult novice =
        shell("\"$t\" " + std::string(kSweep) + " --pilot novice --shard 3/3 --out " + path("shards/novice"));
    ASSERT_EQ(novice.exitCode, 0) << novice.output;
    writeAll(root / "shards" / "broken.shard.json", readAll(root / "shards" / "s2.shard.json").substr(0, 100));
    const struct {
        std::vector<const char*> files;
        const char* says;
    } cases[] = {
        {{"s1", "s2"}, "shard 3 of 3 is missing"},
        {{"s1", "s2", "s2", "s3"}, "shard 2 of 3 is given twice"},
        {{"s1", "s2", "other"}, "a shard of another sweep"},
        {{"s1", "s2", "novice"}, "a shard of another sweep"},
        {{"s1", "broken", "s3"}, "not a JSON document"},
        {{"s1", "absent", "s3"}, "cannot read the shard"},
    };
    for (const auto& c : cases) {
        std::string files;
        for (const char* f : c.files) {
            files += ' ';
            files += path(std::string("shards/") + f + ".shard.json");
        }
        const ProgramResult r = shell("\"$t\" sim --merge --out " + path("merged/sweep") + files);
        EXPECT_EQ(r.exitCode, 1) << c.says;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_TRUE(fs::is_empty(root / "merged")) << c.says;
    }
}

TEST_F(ShardProgram, AShardNamesItsMissionsAndTheSweepRefusesMoreShardsThanMissions) {
    const ProgramResult r = shell("\"$t\" " + std::string(kSweep) + " --shard 2/3 --out " + path("shards/s2"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("shard 2 of 3: 5 of 16 missions, from mission 2 in steps of 3"), std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(root / "shards" / "s2.csv")) << "a shard writes its answers only";
    const ProgramResult many = shell("\"$t\" " + std::string(kSweep) + " --shard 1/17 --out " + path("shards/s"));
    EXPECT_EQ(many.exitCode, 2);
    EXPECT_NE(many.output.find("more shards than missions"), std::string::npos) << many.output;
    const ProgramResult check = shell("\"$t\" " + std::string(kSweep) + " --shard 1/4 --check --out " + path("shards/c"));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("4 of 16 missions ready"), std::string::npos) << check.output;
    EXPECT_FALSE(fs::exists(root / "shards" / "c.shard.json")) << "--check flies nothing";
}

} // namespace

namespace {

// A comparison flies each mission on both sides; its shards carry both and merge alike.
TEST_F(ShardProgram, AComparisonSplitsAndMergesAlike) {
    fs::copy_file(fs::path(TESSARO_RESOURCES_DIR) / "ConfigData", root / "b.cfg");
    const std::string flags = std::string(kSweep) + " --compare " + path("b.cfg");
    const ProgramResult one = shell("\"$t\" " + flags + " --out " + path("one/ab"));
    ASSERT_EQ(one.exitCode, 0) << one.output;
    std::string files;
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "shards/s" + std::to_string(i);
        const ProgramResult r = shell("\"$t\" " + flags + " --shard " + std::to_string(i) + "/5 --out " + path(name));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        files += " " + path(name + ".shard.json");
    }
    const ProgramResult merged = shell("\"$t\" sim --merge --out " + path("merged/ab") + files);
    ASSERT_EQ(merged.exitCode, 0) << merged.output;
    for (const char* file : {"ab.csv", "ab.json"}) {
        EXPECT_FALSE(readAll(root / "one" / file).empty()) << file;
        EXPECT_EQ(readAll(root / "one" / file), readAll(root / "merged" / file)) << file;
    }
    EXPECT_FALSE(fs::exists(root / "merged" / "ab.png"));
    EXPECT_NE(readAll(root / "merged" / "ab.json").find("b.cfg\""), std::string::npos) << "side B keeps its name";
    EXPECT_TRUE(fs::is_empty(root / "tmp")) << "the copies of the ConfigData are gone too";
}

} // namespace
