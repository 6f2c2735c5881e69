#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/sim/ConfigCheck.h"

using platform::sim::ConfigCheck;

namespace {

std::string ourConfig() {
    std::ifstream file(std::string(TESSARO_RESOURCES_DIR) + "/ConfigData", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Our document with one piece of text replaced.
std::string edited(const std::string& from, const std::string& to) {
    std::string text = ourConfig();
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(ConfigCheck, OurDocumentFliesEveryLevel) {
    const std::string text = ourConfig();
    ASSERT_FALSE(text.empty());
    for (int level = 1; level <= 9; ++level) EXPECT_EQ(ConfigCheck::problem(text, level), std::nullopt) << level;
}

TEST(ConfigCheck, NamesTheFirstProblem) {
    struct Case {
        const char* name;
        std::string text;
        int level;
        const char* messagePart;
    };
    const Case cases[] = {
        {"empty", "", 1, "empty or missing"},
        {"syntax", "{\n  \"LEVEL_DATA\": {\n    \"Level1\" {}\n  }\n}", 1,
         "not valid JSON at line 3, column 14: Missing a colon after a name of object member."},
        {"not an object", "[1, 2]", 1, "must be a JSON object"},
        {"no enemy table", "{\"ARMY_DATA\": {}, \"LEVEL_DATA\": {}}", 1, "\"ENEMY_KINDS\" is missing"},
        {"enemy without hit points", edited("\"mHealthPoint\": 14", "\"mHealthPoint\": 0"), 1,
         "\"ENEMY_KINDS\".\"EK_PLANE02\".\"mHealthPoint\" must be a whole number above 0"},
        {"level missing", edited("\"Level2\"", "\"LevelTwo\""), 2, "\"LEVEL_DATA\".\"Level2\" is missing"},
        {"endless borrows level 5", edited("\"Level5\"", "\"LevelFive\""), 8, "\"Level5\" is missing"},
        {"boss time of a string", edited("\"mBossTime\": 120.0", "\"mBossTime\": \"soon\""), 1,
         "\"LEVEL_DATA\".\"Level1\".\"mBossTime\" must be a number of seconds above 0"},
        {"configured schedule empty", edited("\"isUseConfigPlaneData\": false", "\"isUseConfigPlaneData\": true"), 3,
         "\"LEVEL_DATA\".\"Level3\".\"PlaneData\" must be a non-empty array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problem = ConfigCheck::problem(c.text, c.level);
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find(c.messagePart), std::string::npos) << *problem;
    }
}

TEST(ConfigCheck, OtherLevelsAreNotAsked) {
    // Level 1 flies with a document whose level 4 is broken.
    EXPECT_EQ(ConfigCheck::problem(edited("\"Level4\"", "\"LevelFour\""), 1), std::nullopt);
}
