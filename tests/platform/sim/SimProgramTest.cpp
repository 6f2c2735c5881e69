#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/Fnv1a.h"
#include "platform/RunProgram.h"
#include "platform/sim/RulesDigest.h"
#include "rapidjson/document.h"
#include "platform/sim/SimFiles.h"

#ifndef TESSARO_EXE
#define TESSARO_EXE ""
#endif

namespace fs = std::filesystem;

namespace {

// Every sim run gets its own temporary folder (TMPDIR) and home, so a test sees what was left
// behind and the developer's own store is never in reach.
class SimProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(TESSARO_EXE).empty()) GTEST_SKIP() << "the tessaro program is not part of this build";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / ("tessaro-simtest-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "tmp");
        fs::create_directories(root / "home");
    }
    void TearDown() override { fs::remove_all(root); }

    ProgramResult tessaro(const std::string& args) const {
        const std::string env = "TMPDIR=" + shellQuote((root / "tmp").string()) + " HOME=" +
                                shellQuote((root / "home").string()) + " XDG_DATA_HOME= ";
        return runProgram(env + shellQuote(TESSARO_EXE) + " " + args);
    }
    std::string file(const char* name) const { return shellQuote((root / name).string()); }
    // The game run headless with `args` and the scripted touches `moves`, recorded to `replay`.
    ProgramResult recordHeadless(const std::string& args, const std::string& moves, const char* replay) const {
        writeAll(root / "moves.txt", moves);
        return tessaro("--headless " + args + " --data-dir " + file("store") + " --input " + file("moves.txt") +
                       " --record " + file(replay));
    }

    fs::path root;
};

} // namespace

TEST_F(SimProgram, SameSeedAndFlagsPrintTheSameTable) {
    const std::string flags = "sim --level 2 --runs 2 --seed 11 --max-time 25";
    const ProgramResult first = tessaro(flags);
    const ProgramResult second = tessaro(flags);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("run 2  seed 12  level 2"), std::string::npos) << first.output;
    EXPECT_EQ(first.output, second.output);

    // A run does not depend on the runs flown before it in the same process.
    const ProgramResult alone = tessaro("sim --level 2 --runs 1 --seed 12 --max-time 25");
    const size_t secondRun = first.output.find("run 2  seed 12");
    const size_t summary = first.output.find("summary");
    ASSERT_NE(secondRun, std::string::npos);
    std::string table = first.output.substr(secondRun, summary - secondRun);
    table.replace(0, 5, "run 1");
    EXPECT_EQ(alone.output.substr(0, alone.output.find("summary")), table);
}

TEST_F(SimProgram, JsonIsOneDocumentOfRunsAndSummaries) {
    const ProgramResult r = tessaro("sim --level 1,3 --runs 2 --max-time 8 --json");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    rapidjson::Document doc;
    doc.Parse(r.output.c_str());
    ASSERT_FALSE(doc.HasParseError()) << r.output;
    ASSERT_TRUE(doc.HasMember("runs") && doc["runs"].IsArray() && doc["runs"].Size() == 4);
    EXPECT_STREQ(doc["runs"][0]["outcome"].GetString(), "timeout");
    EXPECT_EQ(doc["runs"][2]["level"].GetInt(), 3);
    EXPECT_EQ(doc["runs"][3]["seed"].GetInt64(), 2);
    ASSERT_TRUE(doc.HasMember("summary") && doc["summary"].IsArray() && doc["summary"].Size() == 2);
    EXPECT_EQ(doc["summary"][1]["level"].GetInt(), 3);
    EXPECT_EQ(doc["summary"][1]["timedOut"].GetInt(), 2);
}

TEST_F(SimProgram, ABrokenConfigDataIsReportedInsteadOfFlown) {
    writeAll(root / "ConfigData", "{\n  \"LEVEL_DATA\": {,\n}\n");
    const ProgramResult broken = tessaro("sim --level 1 --config " + file("ConfigData"));
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_NE(broken.output.find("ConfigData: not valid JSON at line 2, column 18"), std::string::npos) << broken.output;
    EXPECT_EQ(broken.output.find("run 1"), std::string::npos) << broken.output;

    const ProgramResult missing = tessaro("sim --level 1 --config " + file("nothing-here"));
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("cannot read the ConfigData"), std::string::npos) << missing.output;
}

TEST_F(SimProgram, AnotherConfigDataChangesTheBattle) {
    std::string text = readAll(fs::path(TESSARO_RESOURCES_DIR) / "ConfigData");
    const std::string bossTime = "\"mBossTime\": 120.0";
    ASSERT_NE(text.find(bossTime), std::string::npos);
    text.replace(text.find(bossTime), bossTime.size(), "\"mBossTime\": 20.0");  // level 1 comes first
    writeAll(root / "ConfigData", text);
    const ProgramResult r = tessaro("sim --level 1 --max-time 30 --config " + file("ConfigData"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("boss arrives      20.0"), std::string::npos) << r.output;
}

namespace {

// Reads a trace, checking every line is one JSON object with the common fields and the battle
// clock never runs backwards within a run; counts the events by name.
std::map<std::string, int> readTrace(const fs::path& path, int runs) {
    std::istringstream lines(readAll(path));
    std::string line;
    std::map<std::string, int> seen;
    std::map<int, double> lastClock;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        rapidjson::Document doc;
        doc.Parse(line.c_str());
        EXPECT_FALSE(doc.HasParseError()) << "line " << number << ": " << line;
        if (doc.HasParseError() || !doc.IsObject()) continue;
        const bool common = doc.HasMember("event") && doc["event"].IsString() && doc.HasMember("run") &&
                            doc["run"].IsInt() && doc.HasMember("t") && doc["t"].IsNumber() &&
                            doc.HasMember("frame") && doc["frame"].IsUint64();
        EXPECT_TRUE(common) << line;
        if (!common) continue;
        const int run = doc["run"].GetInt();
        EXPECT_GE(doc["t"].GetDouble(), lastClock[run]) << "the battle clock runs forward: " << line;
        lastClock[run] = doc["t"].GetDouble();
        const std::string event = doc["event"].GetString();
        ++seen[event];
        if (event == "kill") {
            EXPECT_TRUE(doc.HasMember("points") && doc["points"].GetInt() > 0 && doc.HasMember("score")) << line;
        }
        if (event == "hit") {
            EXPECT_TRUE(doc.HasMember("damage") && doc.HasMember("hp")) << line;
            // Every hit names its cause.
            EXPECT_TRUE(doc.HasMember("what") && doc["what"].IsString() && std::string(doc["what"].GetString()) != "unknown" &&
                        doc.HasMember("by") && doc.HasMember("phase"))
                << line;
        }
    }
    EXPECT_EQ(lastClock.size(), static_cast<size_t>(runs));
    return seen;
}

} // namespace

TEST_F(SimProgram, TheTraceOfAWonLevelHasItsBossAndResults) {
    const ProgramResult r = tessaro("sim --level 1 --seed 4 --trace " + file("trace.jsonl"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(r.output.find("outcome           won"), std::string::npos) << r.output;
    std::map<std::string, int> seen = readTrace(root / "trace.jsonl", 1);
    for (const char* event : {"spawn", "kill", "drop", "pickup", "boss", "passed", "results", "end"})
        EXPECT_GT(seen[event], 0) << event;
    EXPECT_EQ(seen["passed"], 1);
}

TEST_F(SimProgram, TheTraceOfLostBattlesHasHitsDeathsAndTheOffer) {
    const ProgramResult r = tessaro("sim --level 1 --runs 2 --seed 4 --pilot idle --ads --trace " + file("trace.jsonl"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::map<std::string, int> seen = readTrace(root / "trace.jsonl", 2);
    for (const char* event : {"spawn", "kill", "hit", "death", "revive_offer", "results"}) EXPECT_GT(seen[event], 0) << event;
    EXPECT_EQ(seen["revive_offer"], 2);
    EXPECT_EQ(seen["end"], 2);
}

TEST_F(SimProgram, ASlowPilotIsHitAndTheTraceSaysWhereByWhatAndInWhichWave) {
    const ProgramResult r = tessaro("sim --level 5 --seed 2 --pilot novice --ads --trace " + file("trace.jsonl"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream trace(root / "trace.jsonl");
    int hits = 0, deaths = 0, offers = 0;
    for (std::string line; std::getline(trace, line);) {
        rapidjson::Document e;
        e.Parse(line.c_str());
        ASSERT_FALSE(e.HasParseError()) << line;
        const std::string name = e["event"].GetString();
        if (name == "hit") {
            ++hits;
            for (const char* key : {"x", "y", "wave", "waveTime"}) EXPECT_TRUE(e.HasMember(key)) << line;
            EXPECT_GT(e["wave"].GetInt(), 0) << line;
        } else if (name == "death") {
            ++deaths;
            EXPECT_NE(std::string(e["by"].GetString()), "") << line;
        } else if (name == "revive_offer" || name == "bomb_offer") {
            ++offers;
        }
    }
    EXPECT_GT(hits, 0);
    EXPECT_GT(deaths, 0) << "the novice loses planes on mission 5";
    EXPECT_GT(offers, 0) << "and so the battle offers a video";
}

TEST_F(SimProgram, ACampaignReportIsWrittenAsOnePageOrRefusedBeforePlaying) {
    const ProgramResult bad = tessaro("sim --campaign --runs 1 --report " + file("no-such-folder/page.html"));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("cannot write '" + (root / "no-such-folder/page.html").string() + "': no folder"),
              std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find("(--report)"), std::string::npos) << bad.output;
    EXPECT_EQ(bad.output.find("campaign 1"), std::string::npos) << "nothing was played";

    const ProgramResult good = tessaro("sim --campaign --runs 1 --pilot idle --max-attempts 1 --max-time 40 --report " +
                                       file("page.html"));
    ASSERT_EQ(good.exitCode, 0) << good.output;
    const std::string page = readAll(root / "page.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("Pilot <b>idle</b>"), std::string::npos);
    EXPECT_NE(page.find("Funnel"), std::string::npos);
}

// Boss 7's drones can be hit from 6.5 s after it comes (at 120 s): by 160 s bullets have reached every one.
TEST_F(SimProgram, TheTraceHasAHitEventForEveryTargetAndSourceOfAFrame) {
    const ProgramResult r =
        tessaro("sim --level 7 --plane 6 --refit 13,13,13 --seed 1 --max-time 160 --trace " + file("trace.jsonl"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("  hits dealt (damage) "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("    boss 7            came at "), std::string::npos) << r.output;
    std::map<std::string, int> seen = readTrace(root / "trace.jsonl", 1);
    EXPECT_GT(seen["target_hit"], 0);

    std::istringstream lines(readAll(root / "trace.jsonl"));
    std::map<std::string, int> dronesHitByBullets;
    std::map<std::string, int> kinds;
    for (std::string line; std::getline(lines, line);) {
        rapidjson::Document e;
        e.Parse(line.c_str());
        if (e.HasParseError() || std::string(e["event"].GetString()) != "target_hit") continue;
        ASSERT_TRUE(e.HasMember("tag") && e.HasMember("kind") && e.HasMember("source") && e.HasMember("hits") &&
                    e.HasMember("damage"))
            << line;
        const std::string source = e["source"].GetString();
        EXPECT_TRUE(source == "bullet" || source == "bomb" || source == "ram") << line;
        EXPECT_GT(e["hits"].GetInt(), 0) << line;
        EXPECT_GT(e["damage"].GetInt(), 0) << line;
        ++kinds[e["kind"].GetString()];
        if (e["tag"].GetInt() == 14000) {
            ASSERT_TRUE(e.HasMember("boss") && e.HasMember("part")) << line;
            EXPECT_EQ(e["boss"].GetInt(), 7) << line;
            if (source == "bullet") ++dronesHitByBullets[e["part"].GetString()];
        }
    }
    EXPECT_EQ(dronesHitByBullets.size(), 5u) << "every drone takes bullets";
    EXPECT_GT(kinds["EK_PLANE02"], 0);
    EXPECT_EQ(kinds.count("unknown"), 0u);
}

TEST_F(SimProgram, ThePlayersOwnStoreIsNeverOpened) {
    const fs::path own = root / "home" / ".local" / "share" / "tessaro" / "UserDefault.store";
    fs::create_directories(own.parent_path());
    const std::string saved = "tessaro-store 1\nkept as it was\n";
    writeAll(own, saved);
    const ProgramResult r = tessaro("sim --level 1 --refit 3,3,3 --max-time 15");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(readAll(own), saved);
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "home")) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
    // The missions' own stores went with their temporary folders.
    EXPECT_TRUE(fs::is_empty(root / "tmp"));
}

TEST_F(SimProgram, ARecordedRunVerifiesAndADifferentOneNamesTheFrame) {
    const ProgramResult flown = tessaro("sim --level 2 --seed 5 --max-time 20 --record " + file("run.replay"));
    ASSERT_EQ(flown.exitCode, 0) << flown.output;
    const ProgramResult verified = tessaro("--replay " + file("run.replay") + " --verify");
    EXPECT_EQ(verified.exitCode, 0) << verified.output;
    EXPECT_NE(verified.output.find(" verified: 5 digests over 1201 frames"), std::string::npos) << verified.output;

    // Another seed flies another battle: the first digest already differs.
    std::string text = readAll(root / "run.replay");
    const std::string seed = "# arg --seed\n# arg 5\n";
    ASSERT_NE(text.find(seed), std::string::npos);
    text.replace(text.find(seed), seed.size(), "# arg --seed\n# arg 6\n");
    writeAll(root / "other.replay", text);
    const ProgramResult differs = tessaro("--replay " + file("other.replay") + " --verify");
    EXPECT_EQ(differs.exitCode, 1) << differs.output;
    EXPECT_NE(differs.output.find("differs at frame 300"), std::string::npos) << differs.output;
}

TEST_F(SimProgram, TheRuntimeRecordsScriptedInputToo) {
    const ProgramResult recorded =
        recordHeadless("--level 3 --plane 2 --seed 8 --frames 700",
                       "70 down 240 200\n80 move 200 180\n95 move 260 220\n120 up\n150 key 6\n160 key 6\n",
                       "session.replay");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::string replay = readAll(root / "session.replay");
    EXPECT_NE(replay.find("\n80 move 200 180\n"), std::string::npos) << replay;
    EXPECT_NE(replay.find("\n150 key 6\n"), std::string::npos) << replay;
    EXPECT_NE(replay.find("# end 700"), std::string::npos) << replay;
    const std::string rules = platform::sim::RulesDigest::ofText(readAll(fs::path(TESSARO_RESOURCES_DIR) / "ConfigData"));
    EXPECT_NE(replay.find("\n# rules " + rules + "\n"), std::string::npos) << replay;
    const ProgramResult verified = tessaro("--replay " + file("session.replay") + " --verify");
    EXPECT_EQ(verified.exitCode, 0) << verified.output;
}

// Through the menus, which seed the generator from the clock: the replay, a clock second later,
// must still play alike.
TEST_F(SimProgram, ASessionThroughTheMenusReplaysAlikeLater) {
    const ProgramResult recorded =
        recordHeadless("--seed 5 --today 2026-12-25 --frames 400", "200 down 240 400\n210 up\n", "menu.replay");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    const std::time_t recordedAt = std::time(nullptr);
    while (std::time(nullptr) == recordedAt) ::usleep(20000);
    const ProgramResult verified = tessaro("--replay " + file("menu.replay") + " --verify");
    EXPECT_EQ(verified.exitCode, 0) << verified.output;
}

TEST_F(SimProgram, AReplayThatIsNoFileSaysWhatItIs) {
    fs::create_directories(root / "a-folder.replay");
    const struct {
        const char* name;
        const char* said;
    } cases[] = {{"absent.replay", "no such file"}, {"a-folder.replay", "a folder, not a file"}};
    for (const auto& c : cases) {
        const ProgramResult r = tessaro("--replay " + file(c.name) + " --verify");
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << c.name << ": " << r.output;
    }
}

TEST_F(SimProgram, MisusedFlagsAreExplained) {
    EXPECT_EQ(tessaro("sim --runs 2").exitCode, 2);
    EXPECT_EQ(tessaro("--verify").exitCode, 2);
    const ProgramResult noFile = tessaro("--replay " + file("absent.replay") + " --verify");
    EXPECT_EQ(noFile.exitCode, 2);
    EXPECT_NE(noFile.output.find("cannot read"), std::string::npos) << noFile.output;
    const ProgramResult help = tessaro("sim --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--record FILE"), std::string::npos) << help.output;
}

namespace {

// Every file under `folder` with the digest of its text, to see that a run wrote nothing.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().string()] = std::to_string(engine::Fnv1a::hash(readAll(entry.path())));
    return files;
}

std::string lineOf(const std::string& text, const std::string& start) {
    const size_t at = text.find("\n" + start);
    return at == std::string::npos ? "" : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

} // namespace

// A replay anyone sent, played on screen (here headless) and verified, over a player's store
// and a folder of theirs: refused at its line, or played, and either way nothing is written.
TEST_F(SimProgram, HostileReplaysWriteNothing) {
    const fs::path store = root / "home" / ".local" / "share" / "tessaro" / "UserDefault.store";
    fs::create_directories(store.parent_path());
    writeAll(store, "tessaro-store 1\nthe player's progress\n");
    fs::create_directories(root / "mine");
    const std::string head = "# tessaro replay 1\n# arg --level\n# arg 1\n# arg --seed\n# arg 1\n";
    const std::string mine = (root / "mine").string();
    const struct {
        const char* name;
        std::string lines;
        int exitCode;
        std::string said;  // after "<file>:" when refused
    } cases[] = {
        {"screenshot-over-the-store", "# arg --screenshot\n# arg " + store.string() + "\n", 2,
         "6: '--screenshot' is not a game option a replay may carry"},
        {"screenshot-inline", "# arg --screenshot=" + mine + "/shot.png\n", 2, "6: '--screenshot' is not a game option"},
        {"screenshot-after", "# arg --after\n# arg 1\n", 2, "6: '--after' is not a game option"},
        {"data-dir", "# arg --data-dir\n# arg " + mine + "\n", 2, "6: '--data-dir' is not a game option"},
        {"input", "# arg --input\n# arg " + mine + "/moves\n", 2, "6: '--input' is not a game option"},
        {"frames", "# arg --frames\n# arg 100\n", 2, "6: '--frames' is not a game option"},
        {"assets", "# arg --assets\n# arg " + mine + "\n", 2, "6: '--assets' is not a game option"},
        {"record", "# arg --record\n# arg " + mine + "/again.replay\n", 2, "6: '--record' is not a game option"},
        {"replay", "# arg --replay\n# arg " + mine + "/other.replay\n", 2, "6: '--replay' is not a game option"},
        {"verify", "# arg --verify\n", 2, "6: '--verify' is not a game option"},
        {"help", "# arg --help\n", 2, "6: '--help' is not a game option"},
        {"keep-running", "# arg --keep-running\n", 2, "6: '--keep-running' is not a game option"},
        {"unknown-option", "# arg --bogus\n", 2, "6: '--bogus' is not a game option"},
        {"unknown-header", "# exec rm -rf ~\n", 2, "6: '# exec rm -rf ~' is not a line a replay has"},
        {"huge-line", "# arg " + std::string(1 << 20, 'x') + "\n", 2, "6: a line of 1048582 characters is longer"},
        {"digest-frame-past-64-bits", "# digest 18446744073709551616 rng=0123456789abcdef score=0 hp=100 objects=1\n", 2,
         "6: the frame number '18446744073709551616' is past the largest"},
        {"event-frame-past-64-bits", "18446744073709551616 down 1 2\n", 2,
         "6: frame number 18446744073709551616 is past the last frame"},
        {"bad-rules", "# rules --screenshot\n", 2, "6: '# rules' takes the 16 hex digits"},
        {"no-rules", "", 0, " was recorded before replays named their rules"},
        {"other-rules", "# rules 0000000000000000\n", 0, " was recorded on rules 0000000000000000, these are "},
    };
    for (const auto& c : cases) {
        const fs::path replay = root / (std::string(c.name) + ".replay");
        writeAll(replay, head + c.lines + "# end 30\n");
        const auto before = filesUnder(root);
        for (const char* mode : {"--headless", "--verify"}) {
            SCOPED_TRACE(std::string(c.name) + " " + mode);
            const ProgramResult r = tessaro("--replay " + file((std::string(c.name) + ".replay").c_str()) + " " + mode);
            EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
            const std::string said = (c.exitCode == 2 ? replay.string() + ":" : replay.string()) + c.said;
            EXPECT_NE(r.output.find(said), std::string::npos) << r.output;
            EXPECT_EQ(filesUnder(root), before);
        }
    }
}

TEST_F(SimProgram, VerifySaysWhenAReplayWasRecordedOnOtherRules) {
    const ProgramResult flown = tessaro("sim --level 1 --seed 3 --max-time 12 --record " + file("run.replay"));
    ASSERT_EQ(flown.exitCode, 0) << flown.output;
    const std::string ours = readAll(fs::path(TESSARO_RESOURCES_DIR) / "ConfigData");
    const std::string rules = platform::sim::RulesDigest::ofText(ours);
    EXPECT_EQ(lineOf(readAll(root / "run.replay"), "# rules "), "# rules " + rules);

    // Level 1's boss comes sooner on these rules.
    std::string tuned = ours;
    const std::string bossTime = "\"mBossTime\": 120.0";
    ASSERT_NE(tuned.find(bossTime), std::string::npos);
    tuned.replace(tuned.find(bossTime), bossTime.size(), "\"mBossTime\": 5.0");
    writeAll(root / "Ours", ours);
    writeAll(root / "Tuned", tuned);
    fs::create_directories(root / "pack");
    writeAll(root / "pack" / "ConfigData", tuned);
    const struct {
        const char* name;
        std::string flags;
        int exitCode;
        bool otherRules;
    } cases[] = {
        {"the game's own rules", "", 0, false},
        {"the same rules given as a file", " --config " + file("Ours"), 0, false},
        {"an art pack with rules of its own", " --assets " + file("pack"), 1, true},
        {"other rules given as a file", " --config " + file("Tuned"), 1, true},
    };
    const std::string said = " was recorded on rules " + rules + ", these are " + platform::sim::RulesDigest::ofText(tuned);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramResult r = tessaro("--replay " + file("run.replay") + " --verify" + c.flags);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_EQ(r.output.find(said) != std::string::npos, c.otherRules) << r.output;
        if (c.otherRules) {
            // Said before flying, then the battle shows it.
            EXPECT_LT(r.output.find(said), r.output.find("differs at frame")) << r.output;
            EXPECT_NE(r.output.find("(recorded on other rules, see above)"), std::string::npos) << r.output;
        }
    }
}

TEST_F(SimProgram, VerifyTakesOnlyWhereTheRulesAre) {
    ASSERT_EQ(tessaro("sim --level 1 --seed 3 --max-time 2 --record " + file("run.replay")).exitCode, 0);
    const struct {
        const char* flags;
        const char* said;
    } cases[] = {
        {" --lang zh", "--verify takes only --assets DIR and --config FILE besides the replay, not '--lang'"},
        {" --config", "--config needs a value: FILE"},
        {" --assets", "--assets needs a value: DIR"},
        {" --config nothing-here", "cannot read the ConfigData 'nothing-here': no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        const ProgramResult r = tessaro("--replay " + file("run.replay") + " --verify" + c.flags);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
}
