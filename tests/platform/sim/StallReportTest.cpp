#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/MissionStats.h"
#include "platform/sim/StallReport.h"

namespace {

using platform::sim::BossFight;
using platform::sim::BossPart;
using platform::sim::HitsBySource;
using platform::sim::MissionStats;
using platform::sim::StallReport;

HitsBySource hits(int bulletDamage, int bombHits = 0, int bombDamage = 0) {
    HitsBySource h{};
    h[static_cast<size_t>(HitSource::Bullet)] = {bulletDamage > 0 ? 1 : 0, bulletDamage};
    h[static_cast<size_t>(HitSource::Bomb)] = {bombHits, bombDamage};
    return h;
}

MissionStats mission(int level, const char* outcome, float battleTime, std::vector<BossFight> fights = {}) {
    MissionStats s;
    s.level = level;
    s.outcome = outcome;
    s.battleTime = battleTime;
    s.livesUsed = 3;
    s.bossFights = std::move(fights);
    for (const BossFight& f : s.bossFights) s.bossesBeaten += f.beatenAt.has_value();
    return s;
}

// Boss 7 in its second stage: the core gun is down, the drones stand.
BossFight carrier(HitsBySource droneHits) {
    BossFight f{7, 120.0f};
    f.stageState = 4;
    f.parts.push_back({"drone 1", 126.5f, std::nullopt, droneHits});
    f.parts.push_back({"drone 2", 126.5f, 300.0f, hits(11000)});
    f.parts.push_back({"drone 3", 126.5f, std::nullopt, hits(0)});
    f.parts.push_back({"stage 1", 128.5f, 150.0f, hits(10000)});
    return f;
}

BossFight beaten(int boss, float arrived, float at) {
    BossFight f{boss, arrived, at};
    f.parts.push_back({"stage 1", arrived + 8, at, hits(5000)});
    return f;
}

TEST(StallReportTest, NamesTheMissionTheBossAndThePartThatHeldItUp) {
    BossFight standing{5, 300.0f};
    standing.stageState = 6;
    standing.parts.push_back({"stage 1", 308.0f, 340.0f, hits(9000)});
    standing.parts.push_back({"stage 3", 400.0f, std::nullopt, hits(4200)});
    BossFight changing{4, 150.0f};
    changing.stageState = 3;
    changing.parts.push_back({"stage 1", 158.0f, 190.0f, hits(7000)});

    struct Case {
        MissionStats stats;
        std::string expected;
    };
    const Case cases[] = {
        {mission(2, "won", 300.0f, {beaten(2, 120, 200)}), ""},
        {mission(8, "stopped", 2000.0f, {beaten(3, 120, 200)}), ""},
        {mission(3, "timeout", 900.0f), "mission 3: no boss came in 900 s of battle"},
        {mission(7, "timeout", 900.0f, {carrier(hits(0, 6, 420))}),
         "mission 7: boss 7 not beaten in 780 s (it came at 120 s): drone 1 took no bullet damage in 774 s "
         "(bombs only: 6 hits, 420 damage); so did drone 3"},
        {mission(7, "timeout", 900.0f, {carrier(hits(800))}),
         "mission 7: boss 7 not beaten in 780 s (it came at 120 s): drone 3 took no bullet damage in 774 s"},
        {mission(5, "timeout", 900.0f, {standing}),
         "mission 5: boss 5 not beaten in 600 s (it came at 300 s): stage 3 took 4200 bullet damage in 500 s and still "
         "stands"},
        {mission(4, "lost", 200.0f, {changing}),
         "mission 4: the plane was lost (3 planes lost) fighting boss 4 at 200 s: nothing of it could be hit at the "
         "end (stage state 3)"},
        {mission(2, "lost", 80.0f), "mission 2: the plane was lost (3 planes lost) before any boss came at 80 s"},
        {mission(8, "lost", 400.0f, {beaten(6, 120, 250)}),
         "mission 8: the plane was lost (3 planes lost) after boss 6 (the 1st) was beaten at 400 s"},
        {mission(8, "timeout", 3600.0f, {beaten(3, 120, 200), beaten(6, 320, 400), carrier(hits(0))}),
         "mission 8: boss 7 (the 3rd) not beaten in 3480 s (it came at 120 s): drone 1 took no bullet damage in "
         "3474 s; so did drone 3"},
        {mission(8, "timeout", 900.0f, {beaten(3, 120, 200), beaten(6, 320, 400)}),
         "mission 8: 2 bosses beaten, the last at 400 s, but the battle did not end in 900 s"},
        {mission(1, "timeout", 900.0f, {beaten(1, 120, 150)}),
         "mission 1: 1 boss beaten, the last at 150 s, but the battle did not end in 900 s"},
    };
    for (const Case& c : cases) EXPECT_EQ(StallReport::explain(c.stats), c.expected) << c.stats.outcome;
}

} // namespace
