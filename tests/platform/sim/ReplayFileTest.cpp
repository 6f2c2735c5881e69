#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/InputScript.h"
#include "platform/sim/BattleDigest.h"
#include "platform/sim/ReplayFile.h"
#include "platform/sim/ReplayRecorder.h"

using platform::sim::BattleDigest;
using platform::sim::ReplayFile;
using platform::sim::ReplayRecorder;
using platform::sim::ReplayWriter;

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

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
