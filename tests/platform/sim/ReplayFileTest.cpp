#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/InputScript.h"
#include "platform/sim/BattleDigest.h"
#include "platform/sim/ReplayFile.h"
#include "platform/sim/ReplayRecorder.h"
#include "platform/sim/SimFiles.h"

using platform::sim::BattleDigest;
using platform::sim::ReplayFile;
using platform::sim::ReplayRecorder;
using platform::sim::ReplayWriter;

namespace fs = std::filesystem;

namespace {

BattleDigest digestAt(uint64_t frame, int score) {
    BattleDigest d;
    d.frame = frame;
    d.random1 = 0x1a8663c2;
    d.random2 = 0x00000e5e;
    d.score = score;
    d.hitPoints = 87;
    d.objects = 61;
    return d;
}

const std::string kHeader = std::string(ReplayFile::kMagic) + "\n";

} // namespace

TEST(ReplayFile, WhatTheWriterWritesReadsBack) {
    const fs::path path = fs::temp_directory_path() / ("tessaro-replay-test-" + std::to_string(::getpid()));
    const std::string store = "tessaro-store 1\ni 3 SuperBombNum\nend 1 0123456789abcdef\n";
    {
        ReplayWriter writer;
        ASSERT_TRUE(writer.open(path.string()));
        writer.header({"--level", "1", "--seed", "7"}, "5be2a1c0d4f39e87", store);
        writer.touch(12, "down", {240.5f, 260.125f});
        writer.touch(13, "move", {241.0f / 3.0f, 0.1f});
        writer.touch(14, "up", {80, 90});
        writer.key(20, 6);
        writer.digest(digestAt(300, 1200));
        writer.digest(digestAt(600, -1));
        writer.end(640);
    }
    std::string error;
    const auto replay = ReplayFile::load(path.string(), &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->args, (std::vector<std::string>{"--level", "1", "--seed", "7"}));
    EXPECT_EQ(replay->rules, "5be2a1c0d4f39e87");
    EXPECT_EQ(replay->store, store);
    ASSERT_EQ(replay->digests.size(), 2u);
    EXPECT_EQ(replay->digests[0], digestAt(300, 1200));
    EXPECT_EQ(replay->digests[1], digestAt(600, -1));
    EXPECT_EQ(replay->endFrame, 640u);

    // The same file is the session's input script, with every position exact.
    const auto script = platform::InputScript::parse(readAll(path), &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events().size(), 4u);
    EXPECT_EQ(script->events()[0].frame, 12u);
    EXPECT_EQ(*script->events()[0].location, (engine::Vec2{240.5f, 260.125f}));
    EXPECT_EQ(*script->events()[1].location, (engine::Vec2{241.0f / 3.0f, 0.1f}));
    EXPECT_EQ(script->events()[3].kind, platform::InputScript::Kind::Key);
    EXPECT_EQ(script->events()[3].keyCode, 6);
    fs::remove(path);
}

TEST(ReplayFile, RefusesWhatIsNotAWholeReplay) {
    struct Case {
        const char* name;
        std::string text;
        const char* messagePart;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"an input script", "0 down 1 2\n# end 3\n", "line 1: not a tessaro replay"},
        {"cut short", kHeader + "5 down 1 2\n", "no '# end FRAME'"},
        {"bad digest", kHeader + "# digest 300 rng=12 score=1 hp=2 objects=3\n# end 300\n", "line 2: a digest reads"},
        {"digest without frame", kHeader + "# digest rng=0123456789abcdef score=1 hp=2 objects=3\n# end 1\n",
         "a digest starts with its frame"},
        {"digests out of order",
         kHeader + "# digest 600 " + digestAt(600, 1).values() + "\n# digest 300 " + digestAt(300, 1).values() +
             "\n# end 900\n",
         "line 3: digests must come in frame order"},
        {"digest after the end", kHeader + "# digest 600 " + digestAt(600, 1).values() + "\n# end 300\n",
         "after the end frame"},
        {"end without frame", kHeader + "# end soon\n", "'# end' takes a frame number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ReplayFile::parse(c.text, &error));
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << error;
    }
}

namespace {

// A replay the recorder could have written, with `extra` lines after its options.
std::string replayWith(const std::string& extra) {
    return kHeader + "# arg --level\n# arg 1\n" + extra + "5 down 240 200\n# end 30\n";
}

} // namespace

// Anyone can send a replay: whatever the recorder does not write refuses the whole file, at its line.
TEST(ReplayFile, RefusesHostileReplaysNamingTheLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    std::vector<Case> cases;
    // Options that would let a replay decide what the game reads, writes, shows or prints.
    for (const char* option : {"--data-dir", "--input", "--frames", "--screenshot", "--after", "--assets",
                               "--keep-running", "--trace-input", "--stats", "--help", "-h", "--record", "--replay",
                               "--verify", "--config", "--bogus", "UserDefault.store"})
        cases.push_back({option, replayWith("# arg " + std::string(option) + "\n# arg /home/me/file\n"),
                         "line 4: '" + std::string(option) + "' is not a game option a replay may carry"});
    const std::string longLine = "# arg " + std::string(5000, 'x');
    const std::vector<Case> others = {
        {"an option with its value inline", replayWith("# arg --screenshot=/home/me/UserDefault.store\n"),
         "line 4: '--screenshot' is not a game option a replay may carry"},
        {"a game option out of range", replayWith("# arg --plane\n# arg 99\n"),
         "line 5: --plane must be a whole number from 0 to 7, not '99'"},
        {"a game option without its value", replayWith("# arg --seed\n"), "line 4: --seed needs a value: S"},
        {"a value given to a switch", replayWith("# arg --no-ads=yes\n"), "line 4: --no-ads takes no value"},
        {"an unknown header line", replayWith("# bogus\n"), "line 4: '# bogus' is not a line a replay has"},
        {"a header line without its space", replayWith("#arg --seed\n"), "line 4: '#arg --seed' is not a line a replay has"},
        {"an event with a header in its comment", replayWith("7 up # arg --screenshot\n"),
         "line 4: '7 up # arg --screenshot' is not a line a replay has"},
        {"a huge line", replayWith(longLine + "\n"),
         "line 4: a line of 5006 characters is longer than any in a replay (at most 4096)"},
        {"a digest frame past 64 bits",
         replayWith("# digest 18446744073709551616 " + digestAt(300, 1).values() + "\n"),
         "line 4: the frame number '18446744073709551616' is past the largest a replay counts (18446744073709551615)"},
        {"an end frame past 64 bits", kHeader + "# end 99999999999999999999\n",
         "line 2: the frame number '99999999999999999999' is past the largest"},
        {"an event frame past 64 bits", replayWith("18446744073709551616 up\n"),
         "line 4: frame number 18446744073709551616 is past the last frame"},
        {"an end later than any session", kHeader + "# end 100000001\n",
         "line 2: the replay ends at frame 100000001, later than any session runs (100000000 frames)"},
        {"rules that are no digest", replayWith("# rules ../../UserDefault.store\n"),
         "line 4: '# rules' takes the 16 hex digits of a ConfigData digest, not '../../UserDefault.store'"},
        {"rules in capitals", replayWith("# rules 5BE2A1C0D4F39E87\n"), "line 4: '# rules' takes the 16 hex digits"},
        {"rules one digit short", replayWith("# rules 5be2a1c0d4f39e8\n"), "line 4: '# rules' takes the 16 hex digits"},
        {"rules named twice", replayWith("# rules 5be2a1c0d4f39e87\n# rules 5be2a1c0d4f39e87\n"),
         "line 5: the rules are named twice"},
    };
    cases.insert(cases.end(), others.begin(), others.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ReplayFile::parse(c.text, &error));
        EXPECT_EQ(error.substr(0, c.message.size()), c.message);
    }
}

TEST(ReplayFile, ReadsItsRulesAndReplaysRecordedBeforeThem) {
    std::string error;
    const auto named = ReplayFile::parse(replayWith("# rules 5be2a1c0d4f39e87\n"), &error);
    ASSERT_TRUE(named) << error;
    EXPECT_EQ(named->rules, "5be2a1c0d4f39e87");
    const auto older = ReplayFile::parse(replayWith(""), &error);
    ASSERT_TRUE(older) << error;
    EXPECT_EQ(older->rules, "");
    EXPECT_EQ(older->args, (std::vector<std::string>{"--level", "1"}));
    // The longest line the reader takes, and what the recorder writes of every game option.
    const std::string longest = "# store i 1 " + std::string(ReplayFile::kMaxLineBytes - 12, 'k');
    const std::string options = "# arg --plane\n# arg 7\n# arg --seed=-12\n# arg --lang\n# arg zh\n# arg --today\n"
                                "# arg 2028-02-29\n# arg --no-ads\n# arg --screen\n# arg missions\n# arg --headless\n";
    EXPECT_TRUE(ReplayFile::parse(replayWith(options + longest + "\n"), &error)) << error;
}

TEST(ReplayFile, AValueReadsBackByteForByte) {
    const fs::path path = fs::temp_directory_path() / ("tessaro-replay-bytes-" + std::to_string(::getpid()));
    const std::vector<std::string> args = {"--screen", std::string("me\0nu\x7f", 6)};
    {
        ReplayWriter writer;
        ASSERT_TRUE(writer.open(path.string()));
        writer.header(args, "", "");
        writer.end(3);
    }
    std::string error;
    const auto replay = ReplayFile::load(path.string(), &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->args, args);
    fs::remove(path);
    // Carriage returns end a line written elsewhere, however many there are.
    const auto crlf = ReplayFile::parse(kHeader + "# arg --screen\r\n# arg menu\r\r\n# end 3\r\n", &error);
    ASSERT_TRUE(crlf) << error;
    EXPECT_EQ(crlf->args, (std::vector<std::string>{"--screen", "menu"}));
}

TEST(ReplayFile, LoadNamesTheFileAndLine) {
    const fs::path path = fs::temp_directory_path() / ("tessaro-replay-load-" + std::to_string(::getpid()) + ".replay");
    {
        std::ofstream file(path, std::ios::binary);
        file << replayWith("# arg --screenshot\n# arg shot.png\n");
    }
    std::string error;
    EXPECT_FALSE(ReplayFile::load(path.string(), &error));
    EXPECT_EQ(error, path.string() + ":4: '--screenshot' is not a game option a replay may carry");
    fs::remove(path);
}

TEST(ReplayFile, DigestValuesReadBackExactly) {
    const BattleDigest d = digestAt(900, 2147483647);
    const auto back = BattleDigest::parseValues(900, d.values());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, d);
    EXPECT_FALSE(BattleDigest::parseValues(900, d.values() + " extra"));
}

TEST(ReplayRecorder, KeepsOnlyWhatAReplayCanUse) {
    const std::vector<std::string> args = {"--headless", "--data-dir", "/home/me/save", "--level=3", "--input", "moves.txt",
                                           "--frames=600", "--screenshot", "a.png", "--after", "2", "--seed", "7",
                                           "--no-ads", "--record", "r.replay", "--verify"};
    EXPECT_EQ(ReplayRecorder::replayArgs(args),
              (std::vector<std::string>{"--headless", "--level=3", "--seed", "7", "--no-ads"}));
}
