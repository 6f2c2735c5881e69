#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/RunProgram.h"
#include "platform/sim/CompareReport.h"
#include "platform/sim/SweepComparison.h"
#include "platform/sim/SweepOptions.h"
#include "rapidjson/document.h"
#include "platform/sim/SimFiles.h"

#ifndef TESSARO_EXE
#define TESSARO_EXE ""
#endif

namespace fs = std::filesystem;

namespace {

using platform::sim::CompareReport;
using platform::sim::SweepCell;
using platform::sim::SweepComparison;
using platform::sim::SweepOptions;
using platform::sim::SweepRun;

// Run r of a cell on side A and on side B flew the same seed: a run won only on B is gained,
// one won only on A is lost; the endless mission's "stopped" counts as its win.
TEST(SweepComparisonTest, PairsTheRunsOfTheSameSeedAndAveragesEachSide) {
    const std::vector<SweepCell> a = {
        {1, 0, 0, {SweepRun{"won", 3, 100}, SweepRun{"lost", 0, 40}, SweepRun{"won", 2, 90}, SweepRun{"lost", 0, 50}}},
        {8, 0, 0, {SweepRun{"stopped"}, SweepRun{"lost"}}},
    };
    const std::vector<SweepCell> b = {
        {1, 0, 0, {SweepRun{"lost", 0, 60}, SweepRun{"won", 3, 100}, SweepRun{"won", 3, 100}, SweepRun{"won", 1, 80}}},
        {8, 0, 0, {SweepRun{"stopped"}, SweepRun{"timeout"}}},
    };
    const SweepComparison c = SweepComparison::of({"", "0000000000000001"}, a, {"b.json", "0000000000000002"}, b);
    ASSERT_EQ(c.cells.size(), 2u);
    const auto& first = c.cells[0];
    EXPECT_EQ(first.gained, 2);
    EXPECT_EQ(first.lost, 1);
    EXPECT_DOUBLE_EQ(first.successRate.a, 0.5);
    EXPECT_DOUBLE_EQ(first.successRate.b, 0.75);
    EXPECT_DOUBLE_EQ(first.means[0].a, 1.25) << "mean stars on A";
    EXPECT_DOUBLE_EQ(first.means[0].b, 1.75);
    EXPECT_DOUBLE_EQ(first.means[1].change(), 85.0 - 70.0) << "mean destroyed";
    EXPECT_EQ(c.cells[1].gained + c.cells[1].lost, 0);
    EXPECT_DOUBLE_EQ(c.successRate.a, 3.0 / 6);
    EXPECT_DOUBLE_EQ(c.successRate.b, 4.0 / 6);
    EXPECT_EQ(c.gained, 2);
    EXPECT_EQ(c.lost, 1);

    SweepOptions o;
    o.levels = {1, 8};
    o.planes = {0};
    o.refits = {0};
    o.runs = 4;
    rapidjson::Document doc;
    doc.Parse(CompareReport::json(o, c).c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_TRUE(doc["a"]["config"].IsNull()) << "side A is the game's own ConfigData";
    EXPECT_STREQ(doc["b"]["config"].GetString(), "b.json");
    EXPECT_DOUBLE_EQ(doc["cells"][0]["successRate"]["change"].GetDouble(), 0.25);
    EXPECT_DOUBLE_EQ(doc["cells"][0]["meanStars"]["b"].GetDouble(), 1.75);
    EXPECT_EQ(doc["cells"][0]["gained"].GetInt(), 2);
    const std::string table = CompareReport::table(o, c);
    EXPECT_NE(table.find("      1      0      0    50.0    75.0   +25.0       2     1"), std::string::npos) << table;
    EXPECT_NE(table.find("B: 'b.json' (rules 0000000000000002)"), std::string::npos) << table;
    const std::string csv = CompareReport::csv(c);
    EXPECT_NE(csv.find("\n1,0,PK_DEFAULT,0,4,0.5000,0.7500,2,1,1.25,1.75,"), std::string::npos) << csv;
}

// Every key of the JSON the sweep writes, a shard and a campaign too, in one style: the
// camelCase most of it was written in.
void expectCamelCase(const rapidjson::Value& v, const std::string& where) {
    static const std::regex camel("[a-z][A-Za-z0-9]*");
    if (v.IsObject()) {
        for (const auto& m : v.GetObject()) {
            const std::string key = m.name.GetString();
            EXPECT_TRUE(std::regex_match(key, camel)) << where << "." << key;
            expectCamelCase(m.value, where + "." + key);
        }
    } else if (v.IsArray()) {
        for (const auto& item : v.GetArray()) expectCamelCase(item, where + "[]");
    }
}

class CompareProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(TESSARO_EXE).empty()) GTEST_SKIP() << "the tessaro program is not part of this build";
        root = fs::temp_directory_path() / ("tessaro-comparetest-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "tmp");
        // A harder tuning: every enemy and ground kind hits four times as hard.
        std::string config = readAll(fs::path(TESSARO_RESOURCES_DIR) / "ConfigData");
        const std::regex attack("\"mAttack\": ([0-9]+)");
        std::string harder;
        std::sregex_iterator it(config.begin(), config.end(), attack), end;
        size_t done = 0;
        for (; it != end; ++it) {
            harder += config.substr(done, static_cast<size_t>(it->position()) - done);
            harder += "\"mAttack\": " + std::to_string(std::stoi((*it)[1]) * 4);
            done = static_cast<size_t>(it->position() + it->length());
        }
        harder += config.substr(done);
        std::ofstream(root / "harder.cfg", std::ios::binary) << harder;
        std::ofstream(root / "copy.cfg", std::ios::binary) << config;
    }
    void TearDown() override { fs::remove_all(root); }
    std::string path(const std::string& name) const { return shellQuote((root / name).string()); }
    ProgramResult tessaro(const std::string& args) const {
        return runProgram("TMPDIR=" + path("tmp") + " " + shellQuote(TESSARO_EXE) + " " + args);
    }
    rapidjson::Document json(const std::string& name) const {
        rapidjson::Document doc;
        doc.Parse(readAll(root / name).c_str());
        EXPECT_FALSE(doc.HasParseError()) << name;
        return doc;
    }
    fs::path root;
};

constexpr const char* kSweep = "sim --sweep --levels 2 --planes 0 --refit 0,5 --runs 3 --max-time 300";

TEST_F(CompareProgram, TheSameTuningTwiceChangesNothingAndAHarderOneIsSeen) {
    const ProgramResult same = tessaro(std::string(kSweep) + " --compare " + path("copy.cfg") + " --out " + path("same"));
    ASSERT_EQ(same.exitCode, 0) << same.output;
    const rapidjson::Document s = json("same.json");
    for (const auto& cell : s["cells"].GetArray()) {
        EXPECT_EQ(cell["successRate"]["change"].GetDouble(), 0.0);
        EXPECT_EQ(cell["meanScore"]["change"].GetDouble(), 0.0) << "the same seeds fly the same battles";
        EXPECT_EQ(cell["gained"].GetInt() + cell["lost"].GetInt(), 0);
    }
    EXPECT_EQ(std::string(s["a"]["rules"].GetString()), s["b"]["rules"].GetString());
    EXPECT_NE(same.output.find("wrote " + (root / "same.csv").string() + " and "), std::string::npos) << same.output;
    EXPECT_FALSE(fs::exists(root / "same.png")) << "a comparison draws no heat map";

    const ProgramResult harder = tessaro(std::string(kSweep) + " --compare " + path("harder.cfg") + " --out " + path("ab"));
    ASSERT_EQ(harder.exitCode, 0) << harder.output;
    const rapidjson::Document d = json("ab.json");
    EXPECT_NE(std::string(d["a"]["rules"].GetString()), d["b"]["rules"].GetString());
    double hitsA = 0, hitsB = 0;
    for (const auto& cell : d["cells"].GetArray()) {
        hitsA += cell["meanLivesUsed"]["a"].GetDouble() + cell["meanHitsTaken"]["a"].GetDouble();
        hitsB += cell["meanLivesUsed"]["b"].GetDouble() + cell["meanHitsTaken"]["b"].GetDouble();
        EXPECT_EQ(cell["runs"].GetInt(), 3);
    }
    EXPECT_NE(readAll(root / "ab.csv"), readAll(root / "same.csv")) << "the harder tuning flies other battles";
    EXPECT_GE(hitsB, hitsA);
    expectCamelCase(d, "compare");
}

// A comparison flies both sides with the pilot and the reaction delays given: on the same
// ConfigData twice each side is the plain sweep of that pilot, delay by delay.
TEST_F(CompareProgram, BothSidesFlyThePilotAndTheDelaysGiven) {
    const std::string flags = "sim --sweep --levels 2 --planes 0 --refit 0 --runs 2 --max-time 120 "
                              "--pilot average,aim=8 --reactions 0,250";
    const ProgramResult plain = tessaro(flags + " --out " + path("plain"));
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    const ProgramResult ab = tessaro(flags + " --compare " + path("copy.cfg") + " --out " + path("ab"));
    ASSERT_EQ(ab.exitCode, 0) << ab.output;
    const rapidjson::Document one = json("plain.json"), both = json("ab.json");
    ASSERT_EQ(both["cells"].Size(), 2u) << "one cell a delay";
    ASSERT_EQ(one["cells"].Size(), 2u);
    EXPECT_STREQ(both["pilot"].GetString(), "average,aim=8");
    for (rapidjson::SizeType i = 0; i < both["cells"].Size(); ++i) {
        const auto& cell = both["cells"][i];
        EXPECT_EQ(cell["reactionMs"].GetInt(), one["cells"][i]["reactionMs"].GetInt());
        for (const char* side : {"a", "b"}) {
            EXPECT_DOUBLE_EQ(cell["meanScore"][side].GetDouble(), one["cells"][i]["meanScore"].GetDouble()) << side;
            EXPECT_DOUBLE_EQ(cell["meanHitsTaken"][side].GetDouble(), one["cells"][i]["meanHitsTaken"].GetDouble())
                << side;
        }
    }
    EXPECT_EQ(both["cells"][1]["reactionMs"].GetInt(), 250);
    EXPECT_NE(readAll(root / "ab.csv").find(",reaction_ms\n"), std::string::npos);
    EXPECT_NE(ab.output.find("pilot average,aim=8"), std::string::npos) << ab.output;
    EXPECT_FALSE(fs::exists(root / "ab.html")) << "a comparison writes its CSV and JSON";
    expectCamelCase(one, "sweep with delays");
    expectCamelCase(both, "compare with delays");
}

// --config flies side A on another tuning: its plain sweep is the comparison's side B.
TEST_F(CompareProgram, ASweepAndACampaignFlyTheConfigTheyAreGiven) {
    ASSERT_EQ(tessaro(std::string(kSweep) + " --out " + path("ours")).exitCode, 0);
    const ProgramResult theirs = tessaro(std::string(kSweep) + " --config " + path("harder.cfg") + " --out " + path("theirs"));
    ASSERT_EQ(theirs.exitCode, 0) << theirs.output;
    const ProgramResult ab = tessaro(std::string(kSweep) + " --compare " + path("harder.cfg") + " --out " + path("ab"));
    ASSERT_EQ(ab.exitCode, 0) << ab.output;
    const rapidjson::Document ours = json("ours.json"), hard = json("theirs.json"), both = json("ab.json");
    for (rapidjson::SizeType i = 0; i < both["cells"].Size(); ++i) {
        EXPECT_DOUBLE_EQ(both["cells"][i]["meanScore"]["a"].GetDouble(), ours["cells"][i]["meanScore"].GetDouble());
        EXPECT_DOUBLE_EQ(both["cells"][i]["meanScore"]["b"].GetDouble(), hard["cells"][i]["meanScore"].GetDouble());
    }
    expectCamelCase(ours, "sweep");

    const ProgramResult campaign = tessaro("sim --campaign --max-attempts 1 --max-time 20 --json --config " + path("harder.cfg"));
    ASSERT_EQ(campaign.exitCode, 0) << campaign.output;
    rapidjson::Document doc;
    doc.Parse(campaign.output.c_str());
    ASSERT_FALSE(doc.HasParseError()) << campaign.output;
    expectCamelCase(doc, "campaign");
    const ProgramResult broken = tessaro("sim --campaign --config " + path("absent.json"));
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.output.find("cannot read the ConfigData"), std::string::npos) << broken.output;
}

} // namespace
