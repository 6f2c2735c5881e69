#include <gtest/gtest.h>

#include <string>

#include "platform/sim/MissionReport.h"
#include "platform/sim/MissionStats.h"
#include "rapidjson/document.h"

namespace {

using platform::sim::BossFight;
using platform::sim::MissionReport;
using platform::sim::MissionStats;

// A mission 7 called off with its drones standing: two kinds hit, one fight with two parts.
MissionStats stalledCarrier() {
    MissionStats s;
    s.run = 1;
    s.level = 7;
    s.outcome = "timeout";
    s.battleTime = 900.0f;
    s.hitsDealt.push_back({"EK_PLANE02"});
    s.hitsDealt[0].bySource[static_cast<size_t>(HitSource::Bullet)] = {12, 300};
    s.hitsDealt.push_back({"drone"});
    s.hitsDealt[1].bySource[static_cast<size_t>(HitSource::Bomb)] = {4, 280};
    BossFight fight{7, 120.0f};
    fight.parts.push_back({"stage 1", 128.5f, 150.25f});
    fight.parts[0].hits[static_cast<size_t>(HitSource::Bullet)] = {400, 10000};
    fight.parts.push_back({"drone 1", 126.5f, std::nullopt});
    fight.parts[1].hits[static_cast<size_t>(HitSource::Bomb)] = {4, 280};
    s.bossFights.push_back(fight);
    return s;
}

TEST(MissionReportTest, TheRunTableShowsTheHitsDealtTheBossFightAndWhyItWasNotWon) {
    const std::string table = MissionReport::runTable(stalledCarrier());
    for (const char* row : {
             "  not won           mission 7: boss 7 not beaten in 780 s (it came at 120 s): drone 1 took no bullet "
             "damage in 774 s (bombs only: 4 hits, 280 damage)\n",
             "  hits dealt (damage)                  bullet           bomb             ram\n",
             "    EK_PLANE02                         12 (300)         0 (0)            0 (0)\n",
             "    drone                              0 (0)            4 (280)          0 (0)\n",
             "    boss 7            came at 120.00 s, not beaten\n",
             "                      stage 1    128.50    150.25    400 (10000)      0 (0)            0 (0)\n",
             "                      drone 1    126.50    -         0 (0)            4 (280)          0 (0)\n",
         })
        EXPECT_NE(table.find(row), std::string::npos) << row << "in:\n" << table;
}

TEST(MissionReportTest, TheJsonCarriesTheSameHitsAndFights) {
    rapidjson::Document doc;
    const std::string text = MissionReport::json({stalledCarrier()});
    doc.Parse(text.c_str());
    ASSERT_FALSE(doc.HasParseError()) << text;
    const auto& run = doc["runs"][0];
    EXPECT_EQ(run["hitsDealt"]["EK_PLANE02"]["bullet"]["damage"].GetInt(), 300);
    EXPECT_EQ(run["hitsDealt"]["drone"]["bomb"]["hits"].GetInt(), 4);
    const auto& fight = run["bossFights"][0];
    EXPECT_EQ(fight["boss"].GetInt(), 7);
    EXPECT_TRUE(fight["beatenAt"].IsNull());
    EXPECT_STREQ(fight["parts"][1]["name"].GetString(), "drone 1");
    EXPECT_TRUE(fight["parts"][1]["downAt"].IsNull());
    EXPECT_DOUBLE_EQ(fight["parts"][0]["downAt"].GetDouble(), 150.25);
    EXPECT_EQ(std::string(run["notWon"].GetString()).rfind("mission 7: boss 7 not beaten", 0), 0u);
    EXPECT_DOUBLE_EQ(doc["summary"][0]["meanBombHits"].GetDouble(), 4.0);
}

} // namespace
