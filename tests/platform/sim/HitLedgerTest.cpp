#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "game/battle/BattleTypes.h"
#include "game/bosses/BossBase.h"
#include "game/data/CGlobalData.h"
#include "game/enemies/CEnemySprite.h"
#include "platform/sim/BossWatch.h"
#include "platform/sim/HitLedger.h"
#include "platform/sim/TempFolder.h"
#include "platform/sim/TraceSink.h"

namespace {

using platform::sim::BossFight;
using platform::sim::BossWatch;
using platform::sim::HitLedger;
using platform::sim::MissionStats;
using platform::sim::TempFolder;
using platform::sim::TraceEvent;
using platform::sim::TraceSink;

// A sprite boss put into whatever stage state a test names; hit anywhere on its box.
class StagedBoss final : public BossBase {
public:
    void enterState(int state) { m_nStageState = state; }
};

engine::RefPtr<engine::Node> tagged(int tag) {
    auto node = engine::Node::create();
    node->setTag(tag);
    return node;
}

std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class HitLedgerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.ok());
        CGlobalData::resetForTests(store.path(), TESSARO_RESOURCES_DIR);
    }
    void TearDown() override { engine::Director::shared().reset(); }

    engine::RefPtr<CEnemySprite> enemy(ENEMY_KINDS kind) {
        auto e = CEnemySprite::createEnemy(kind, FLY_DATA{FA_TOP_DIVE, 240, 700, 0.0f, kind}, EW_DEFAULT);
        e->setTag(BattleTag::kAirEnemy);
        return e;
    }
    const platform::sim::HitCount& count(const std::string& target, HitSource source) const {
        for (const auto& t : stats.hitsDealt)
            if (t.target == target) return t.bySource[static_cast<size_t>(source)];
        static const platform::sim::HitCount none;
        return none;
    }

    TempFolder store{"tessaro-hitledger-test"};
    MissionStats stats;
    BossWatch bosses{stats.bossFights};
};

TEST_F(HitLedgerTest, TargetsAreNamedByWhatTheyAre) {
    struct Case {
        engine::RefPtr<engine::Node> node;
        const char* name;
    };
    const Case cases[] = {
        {enemy(EK_PLANE02), "EK_PLANE02"},
        {tagged(BattleTag::kBoss), "boss"},
        {tagged(BattleTag::kDrone), "drone"},
        {tagged(BattleTag::kEnemyBullet), "rocket"},
        {tagged(BattleTag::kAirEnemy), "unknown"},  // tagged as one, but no enemy
    };
    for (const Case& c : cases) EXPECT_STREQ(HitLedger::targetName(*c.node), c.name);
}

TEST_F(HitLedgerTest, HitsAreTalliedByKindAndSourceButNotOnAnEnemyGoingDown) {
    HitLedger ledger(stats, bosses, nullptr);
    auto plane = enemy(EK_DEFAULT);
    auto drone = tagged(BattleTag::kDrone);
    ledger.onHit(*plane, HitSource::Bullet, 5);
    ledger.onHit(*drone, HitSource::Bomb, 70);
    ledger.onHit(*plane, HitSource::Bullet, 7);
    ledger.onHit(*plane, HitSource::Bomb, 350);
    plane->underAttack(1000000);
    ASSERT_TRUE(HitLedger::isGoingDown(*plane));
    ledger.onHit(*plane, HitSource::Bomb, 350);  // a wreck takes nothing

    ASSERT_EQ(stats.hitsDealt.size(), 2u);
    EXPECT_EQ(stats.hitsDealt[0].target, "EK_DEFAULT") << "kinds in the order first hit";
    EXPECT_EQ(count("EK_DEFAULT", HitSource::Bullet).hits, 2);
    EXPECT_EQ(count("EK_DEFAULT", HitSource::Bullet).damage, 12);
    EXPECT_EQ(count("EK_DEFAULT", HitSource::Bomb).hits, 1);
    EXPECT_EQ(count("drone", HitSource::Bomb).damage, 70);
    EXPECT_EQ(count("drone", HitSource::Ram).hits, 0);
}

// A boss is followed from its arrival: its stage opens, takes hits and falls, and the frame's
// hits reach the trace as one event per target and source.
TEST_F(HitLedgerTest, ABossStageIsCreditedWithItsHitsAndTheTraceSumsEachFrame) {
    TempFolder folder("tessaro-hitledger-trace");
    const std::string path = folder.path() + "/trace.jsonl";
    {
        TraceSink trace(path);
        HitLedger ledger(stats, bosses, &trace);
        auto boss = engine::makeRef<StagedBoss>();
        boss->setTag(BattleTag::kBoss);
        boss->setContentSize({100, 100});
        bosses.look(boss.get(), 5, 100.0f);
        ASSERT_EQ(stats.bossFights.size(), 1u);
        EXPECT_TRUE(stats.bossFights[0].parts.empty()) << "entering: nothing can be hit yet";

        boss->enterState(BossBase::kStage1);
        bosses.look(boss.get(), 5, 110.0f);
        ledger.onHit(*boss, HitSource::Bullet, 20);
        ledger.onHit(*boss, HitSource::Bullet, 20);
        ledger.onHit(*boss, HitSource::Bomb, 350);
        ledger.endFrame(TraceEvent("target_hit", 1, 110.0f, 6600));
        ledger.endFrame(TraceEvent("target_hit", 1, 110.1f, 6601));  // a frame without hits writes nothing

        boss->enterState(BossBase::kChanging1);
        bosses.look(boss.get(), 5, 120.0f);
        bosses.look(nullptr, 0, 125.0f);
        bosses.beaten(125.0f);
    }
    const BossFight& fight = stats.bossFights[0];
    EXPECT_EQ(fight.boss, 5);
    EXPECT_EQ(fight.beatenAt, 125.0f);
    ASSERT_EQ(fight.parts.size(), 1u);
    EXPECT_EQ(fight.parts[0].name, "stage 1");
    EXPECT_EQ(fight.parts[0].openedAt, 110.0f);
    EXPECT_EQ(fight.parts[0].downAt, 120.0f);
    EXPECT_EQ(fight.parts[0].hits[static_cast<size_t>(HitSource::Bullet)].damage, 40);
    EXPECT_EQ(fight.parts[0].hits[static_cast<size_t>(HitSource::Bomb)].hits, 1);

    const std::vector<std::string> written = lines(path);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], R"({"event":"target_hit","run":1,"t":110.0,"frame":6600,"tag":12000,"kind":"boss",)"
                          R"("boss":5,"part":"stage 1","source":"bullet","hits":2,"damage":40})");
    EXPECT_NE(written[1].find(R"("source":"bomb","hits":1,"damage":350)"), std::string::npos) << written[1];
}

} // namespace
