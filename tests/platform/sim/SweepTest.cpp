#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "engine/scene/Director.h"
#include "platform/RunProgram.h"
#include "platform/sim/Simulator.h"
#include "platform/sim/Sweep.h"
#include "platform/sim/SweepOptions.h"
#include "platform/sim/SweepReport.h"
#include "rapidjson/document.h"
#include "platform/sim/SimFiles.h"

#ifndef TESSARO_EXE
#define TESSARO_EXE ""
#endif

namespace fs = std::filesystem;

namespace {

using platform::sim::Sweep;
using platform::sim::SweepCell;
using platform::sim::SweepCommandLine;
using platform::sim::SweepOptions;
using platform::sim::SweepReport;
using platform::sim::SweepRun;

TEST(SweepCommandLineTest, ListsTakeNumbersAndRanges) {
    const auto r = SweepCommandLine::parse({"--sweep", "--levels", "1-3,7", "--planes=0,5", "--refit", "0,5,10",
                                            "--runs", "4", "--jobs", "6", "--seed", "9", "--out", "x/y"});
    ASSERT_EQ(r.outcome, SweepCommandLine::Outcome::Run) << r.message;
    EXPECT_EQ(r.options.levels, (std::vector<int>{1, 2, 3, 7}));
    EXPECT_EQ(r.options.planes, (std::vector<int>{0, 5}));
    EXPECT_EQ(r.options.refits, (std::vector<int>{0, 5, 10}));
    EXPECT_EQ(r.options.runs, 4);
    EXPECT_EQ(r.options.jobs, 6);
    EXPECT_EQ(r.options.seed, 9);
    EXPECT_EQ(r.options.out, "x/y");
    EXPECT_EQ(r.options.missions(), 4 * 2 * 3 * 4);

    struct Bad {
        std::vector<std::string> args;
        const char* named;
    };
    const Bad bad[] = {
        {{"--sweep", "--levels", "0-3"}, "--levels"},  {{"--sweep", "--levels", "1-"}, "--levels"},
        {{"--sweep", "--levels", "3-1"}, "--levels"},  {{"--sweep", "--levels", "1,1"}, "--levels"},
        {{"--sweep", "--levels", "1,"}, "--levels"},   {{"--sweep", "--planes", "8"}, "--planes"},
        {{"--sweep", "--refit", "5,a"}, "--refit"},    {{"--sweep", "--refit", "21"}, "--refit"},
        {{"--sweep", "--jobs", "0"}, "--jobs"},        {{"--sweep", "--runs", "0"}, "--runs"},
        {{"--sweep", "--plane", "1"}, "--plane"},      {{"--sweep", "--out", ""}, "--out"},
    };
    for (const Bad& b : bad) {
        const auto result = SweepCommandLine::parse(b.args);
        EXPECT_EQ(result.outcome, SweepCommandLine::Outcome::Error) << b.args.back();
        EXPECT_NE(result.message.find(b.named), std::string::npos) << result.message;
    }
}

TEST(SweepTest, JobsRunThroughEveryCombinationLevelsOutermostRunsInnermost) {
    SweepOptions o;
    o.levels = {2, 9};
    o.planes = {0, 3, 7};
    o.refits = {0, 10};
    o.runs = 3;
    const Sweep sweep(o);
    int index = 0;
    for (int level : o.levels)
        for (int plane : o.planes)
            for (int refit : o.refits)
                for (int run = 0; run < o.runs; ++run, ++index) {
                    const Sweep::Job job = sweep.jobOf(index);
                    EXPECT_EQ(std::tie(job.level, job.plane, job.refit, job.run), std::tie(level, plane, refit, run))
                        << "job " << index;
                }
    EXPECT_EQ(index, o.missions());
}

TEST(SweepTest, ReactionDelaysAreTheInnermostAxisAndTheirJobsFlyThePilotLate) {
    SweepOptions o;
    o.levels = {2};
    o.planes = {0, 3};
    o.refits = {5};
    o.reactions = {0, 150, 300};
    o.runs = 2;
    const Sweep sweep(o);
    int index = 0;
    for (int plane : o.planes)
        for (int reaction : o.reactions)
            for (int run = 0; run < o.runs; ++run, ++index) {
                const Sweep::Job job = sweep.jobOf(index);
                EXPECT_EQ(std::tie(job.plane, job.reaction, job.run), std::tie(plane, reaction, run)) << "job " << index;
            }
    EXPECT_EQ(index, o.missions());
    o.reactions = {};
    o.pilot.reaction = 0.25f;
    EXPECT_EQ(o.reactionAxis(), std::vector<int>{250}) << "none named: the pilot's own";
    for (const char* bad : {"300,100", "0-400", "0,,1", "2001"})
        EXPECT_EQ(SweepCommandLine::parse({"--sweep", "--reactions", bad}).outcome, SweepCommandLine::Outcome::Error) << bad;
}

// A comparison's jobs: side outermost, then every combination with its delays and runs, so
// both sides fly the same pilot at the same delays on the same seeds.
TEST(SweepTest, AComparisonFliesEveryDelayOnEachSide) {
    SweepOptions o;
    o.levels = {1, 4};
    o.planes = {2};
    o.refits = {0, 5};
    o.reactions = {100, 250};
    o.runs = 2;
    o.compare = "b.json";
    const Sweep sweep(o);
    ASSERT_EQ(o.jobCount(), 2 * 2 * 2 * 2 * 2);
    int index = 0;
    for (int side = 0; side < 2; ++side)
        for (int level : o.levels)
            for (int refit : o.refits)
                for (int reaction : o.reactions)
                    for (int run = 0; run < o.runs; ++run, ++index) {
                        const Sweep::Job job = sweep.jobOf(index);
                        EXPECT_EQ(std::tie(job.side, job.level, job.plane, job.refit, job.reaction, job.run),
                                  std::tie(side, level, o.planes[0], refit, reaction, run))
                            << "job " << index;
                    }
    EXPECT_EQ(index, o.jobCount());
}

TEST(SweepReportTest, TheJsonGivesEachCellItsDelayAtHalfWonWithItsInterval) {
    SweepOptions o;
    o.levels = {4};
    o.planes = {0};
    o.refits = {0};
    o.reactions = {0, 200};
    o.runs = 4;
    std::vector<platform::sim::SweepCell> cells = {{4, 0, 0, {}, 0}, {4, 0, 0, {}, 200}};
    for (int i = 0; i < o.runs; ++i) {
        cells[0].runs.push_back({"won"});
        cells[1].runs.push_back({i == 0 ? "won" : "lost"});
    }
    rapidjson::Document doc;
    doc.Parse(SweepReport::json(o, cells).c_str());
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.HasMember("difficulty") && doc["difficulty"].Size() == 1);
    const auto& score = doc["difficulty"][0];
    EXPECT_NEAR(score["reactionAtHalfMs"].GetDouble(), 133.33, 0.01) << "100 % at 0 ms, 25 % at 200 ms";
    EXPECT_LT(score["lowMs"]["delay"].GetDouble(), 133.33);
    EXPECT_FALSE(score["lowMs"]["open"].GetBool());
    EXPECT_TRUE(score["highMs"]["open"].GetBool()) << "4 runs cannot rule out half won at 200 ms";
    EXPECT_EQ(doc["cells"][1]["reactionMs"].GetInt(), 200);
}

TEST(SweepTest, AnAnswerReadsBackExactlyAndABrokenOneIsRefused) {
    platform::sim::MissionStats s;
    s.outcome = "won";
    s.stars = 2;
    s.destruction = 97;
    s.score = 61234;
    s.livesUsed = 1;
    s.hitsTaken = 7;
    s.battleTime = 163.216675f;
    s.damageTaken = 96;
    s.bombsUsed = 2;
    s.bossKill = 31.4166679f;
    s.killedBy = {"BT_BULLET03", "EK_PLANE02"};
    const auto run = Sweep::decode(Sweep::encode(s));
    ASSERT_TRUE(run);
    EXPECT_EQ(run->outcome, "won");
    EXPECT_EQ(run->stars, 2);
    EXPECT_EQ(run->destruction, 97);
    EXPECT_EQ(run->score, 61234);
    EXPECT_EQ(run->livesUsed, 1);
    EXPECT_EQ(run->hitsTaken, 7);
    EXPECT_EQ(run->battleTime, s.battleTime) << "bit for bit";
    EXPECT_EQ(run->damageTaken, 96);
    EXPECT_EQ(run->bombsUsed, 2);
    EXPECT_EQ(run->bossKill, *s.bossKill);
    EXPECT_EQ(run->killedBy, "BT_BULLET03") << "what took the first plane";
    EXPECT_EQ(Sweep::decode(Sweep::encode(platform::sim::MissionStats{}))->bossKill, -1.0f) << "no boss beaten";
    for (const char* broken : {"", "won 1 2", "won 1 2 3 4 5 x", "won 1 2 3 4 5 6.5", "won 1 2 3 4 5 6.5 1 0 -1 - extra"})
        EXPECT_FALSE(Sweep::decode(broken)) << broken;
}

TEST(SweepTest, TheEndlessMissionCountsItsBossesAsAWin) {
    SweepCell cell{8, 0, 0, {}};
    for (const char* outcome : {"stopped", "lost", "timeout", "won"}) cell.runs.push_back(SweepRun{outcome});
    EXPECT_EQ(cell.succeeded(), 2);
    EXPECT_DOUBLE_EQ(cell.successRate(), 0.5);
    EXPECT_EQ(cell.count("lost"), 1);
}

// A sweep's job is the very mission `tessaro sim --level --plane --refit --seed` flies.
TEST(SweepTest, AJobFliesTheSameMissionAsThePlainSimulator) {
    SweepOptions o;
    o.levels = {2};
    o.planes = {1};
    o.refits = {5};
    o.runs = 2;
    o.seed = 30;
    const Sweep sweep(o);
    const std::string answer = sweep.flyJob(1);
    engine::Director::shared().reset();

    platform::sim::SimOptions plain;
    plain.levels = {2};
    plain.plane = 1;
    plain.refit = platform::sim::Refit{5, 5, 5};
    platform::sim::Simulator simulator(plain);
    std::string error;
    ASSERT_TRUE(simulator.prepareDocuments(error)) << error;
    const std::string expected = Sweep::encode(simulator.fly(2, 2, 31, nullptr, false));
    engine::Director::shared().reset();
    EXPECT_EQ(answer, expected);
    EXPECT_EQ(answer.rfind("won ", 0), 0u) << answer;
}

TEST(SweepReportTest, TheTablesShowEveryCellInOptionOrder) {
    SweepOptions o;
    o.levels = {1, 8};
    o.planes = {0};
    o.refits = {0, 5};
    o.runs = 2;
    std::vector<SweepCell> cells = {
        {1, 0, 0, {SweepRun{"won", 3}, SweepRun{"lost", 0}}},
        {1, 0, 5, {SweepRun{"won", 2}, SweepRun{"won", 2}}},
        {8, 0, 0, {SweepRun{"stopped"}, SweepRun{"lost"}}},
        {8, 0, 5, {SweepRun{"timeout"}, SweepRun{"lost"}}},
    };
    const std::string csv = SweepReport::csv(cells);
    std::istringstream lines(csv);
    std::string header, line;
    std::getline(lines, header);
    EXPECT_EQ(header.rfind("level,plane,plane_name,refit,runs,won,lost,timeout,stopped,success_rate,mean_stars", 0), 0u);
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("1,0,PK_DEFAULT,0,2,1,1,0,0,0.5000,1.50,", 0), 0u) << line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("1,0,PK_DEFAULT,5,2,2,0,0,0,1.0000,2.00,", 0), 0u) << line;

    rapidjson::Document doc;
    doc.Parse(SweepReport::json(o, cells).c_str());
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_EQ(doc["cells"].Size(), 4u);
    EXPECT_DOUBLE_EQ(doc["cells"][2]["successRate"].GetDouble(), 0.5);
    EXPECT_STREQ(doc["cells"][3]["outcomes"][0].GetString(), "timeout");

    const auto map = SweepReport::heatMap(o, cells);
    ASSERT_EQ(map.values.size(), 2u);
    EXPECT_EQ(map.rowLabels, (std::vector<std::string>{"1", "8*"}));
    EXPECT_EQ(map.values[0], (std::vector<std::optional<double>>{0.5, 1.0}));
    EXPECT_EQ(map.values[1], (std::vector<std::optional<double>>{0.5, 0.0}));
    const std::string table = SweepReport::table(o, cells);
    EXPECT_NE(table.find("      1    50   100"), std::string::npos) << table;
    EXPECT_NE(table.find("     8*    50     0"), std::string::npos) << table;
}

// The program: the same files from one process and from several, and a picture beside them.
class SweepProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(TESSARO_EXE).empty()) GTEST_SKIP() << "the tessaro program is not part of this build";
        root = fs::temp_directory_path() / ("tessaro-sweeptest-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "tmp");
    }
    void TearDown() override { fs::remove_all(root); }
    ProgramResult tessaro(const std::string& args) const {
        return runProgram("TMPDIR=" + shellQuote((root / "tmp").string()) + " " + shellQuote(TESSARO_EXE) + " " + args);
    }
    fs::path root;
};

TEST_F(SweepProgram, SeveralWorkersWriteWhatOneWrites) {
    const std::string sweep = "sim --sweep --levels 1,8 --planes 0 --refit 0,5 --runs 2 --max-time 40 --out ";
    const ProgramResult one = tessaro(sweep + shellQuote((root / "one").string()) + " --jobs 1");
    ASSERT_EQ(one.exitCode, 0) << one.output;
    const ProgramResult three = tessaro(sweep + shellQuote((root / "three").string()) + " --jobs 3");
    ASSERT_EQ(three.exitCode, 0) << three.output;
    for (const char* ext : {".csv", ".json", ".png"}) {
        const std::string a = readAll(root / (std::string("one") + ext));
        EXPECT_FALSE(a.empty()) << ext;
        EXPECT_EQ(a, readAll(root / (std::string("three") + ext))) << ext;
    }
    EXPECT_NE(three.output.find("8 missions in"), std::string::npos) << three.output;
    EXPECT_NE(three.output.find("with 3 workers"), std::string::npos) << three.output;
    EXPECT_TRUE(fs::is_empty(root / "tmp")) << "every worker's stores are gone";
}

TEST_F(SweepProgram, CampaignAndSweepTogetherAreRefused) {
    const ProgramResult r = tessaro("sim --sweep --campaign");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("not both"), std::string::npos) << r.output;
}

} // namespace
