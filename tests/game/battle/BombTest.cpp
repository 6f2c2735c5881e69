#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/input/EventDispatcher.h"
#include "engine/actions/Sequence.h"
#include "engine/ui/LabelTTF.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/battle/BattleFixture.h"
#include "game/battle/BombShake.h"
#include "game/battle/BombTargets.h"
#include "game/battle/CSuperBomb.h"
#include "game/data/ProgressStore.h"
#include "game/menus/VedioLayer.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"

using gameworld::stepFrames;

namespace {

constexpr int kExplodedFrames = 30;  // the rise takes 0.5 s: it explodes on the 30th step
// 1.3 s are 78 frames, so 80 leave two spare for the removal.
constexpr int kGoneFrames = 80;      // 0.5 s rise + 0.8 s halo

class BombTest : public BattleTest {
protected:
    // The stock is zeroed first, so the count does not depend on what the battle began with.
    CGameLayer* startWithStock(int level, int bombs) {
        startQuietBattle(level);
        data->m_nSuperBombNum = 0;
        data->addSuperBombNum(bombs);
        return layer.get();
    }
    // The limit of 300 frames, 5 s, turns a plane that never becomes active into a failure instead
    // of an endless loop. The helper returns void because ASSERT_EQ requires that.
    void untilPlaneActive() {
        for (int i = 0; i < 300 && layer->m_pPlayer->m_nState != CPlayerSprite::kActive; ++i) stepFrames(1);
        ASSERT_EQ(layer->m_pPlayer->m_nState, CPlayerSprite::kActive);
    }
    // The pointers own nothing and a bomb leaves the layer after its halo, so collect them anew
    // after stepping, or keep a RefPtr.
    std::vector<CSuperBomb*> bombs() const {
        std::vector<CSuperBomb*> found;
        for (const auto& child : layer->getChildren())
            if (auto* bomb = dynamic_cast<CSuperBomb*>(child.get())) found.push_back(bomb);
        return found;
    }
    // After the return only the layer holds the node, so the pointer is good while the node stays
    // a child. The tag matters most here, since the bomb tells its targets apart by it.
    template <class T>
    T* place(int tag, engine::Vec2 at, int z) {
        auto node = engine::makeRef<T>();
        node->setPosition(at);
        layer->addChild(node, z, tag);
        return node.get();
    }
    // A caller that steps past the bullet's removal has to wrap the result in a RefPtr.
    CBullet* bullet(int side, engine::Vec2 at) {
        auto shot = CBullet::createBullet(side, BULLET_DATA{BT_DEFAULT, 1.0f, {0, -1}, 10, 0}, BT_DEFAULT);
        shot->setPosition(at);
        layer->addChild(shot, side == BattleTag::kEnemyBullet ? 30 : 40);
        return shot.get();
    }
};

TEST_F(BombTest, PressingWhilePausedChangesNothing) {
    startWithStock(2, 1);
    untilPlaneActive();
    layer->pauseCallback(nullptr);
    layer->fireBombCallback(nullptr);
    EXPECT_EQ(data->m_nSuperBombNum, 1);
    EXPECT_EQ(layer->m_pBombCountLabel->getString(), "1");
    EXPECT_EQ(layer->getActionByTag(CGameLayer::kSalvoTag), nullptr);
    layer->continueCallback(nullptr);
    // A press that was merely put off until the battle resumed would launch its bombs in these 60
    // frames.
    stepFrames(60);
    EXPECT_TRUE(bombs().empty());
    EXPECT_EQ(data->m_nSuperBombNum, 1);
}

TEST_F(BombTest, OneStockUnitLaunchesTenBombsWithinNineTenthsOfASecond) {
    startWithStock(2, 1);
    untilPlaneActive();
    // Pressed through the menu, like a finger on the button at (70, 160).
    engine::EventDispatcher& input = engine::Director::shared().getEventDispatcher();
    const engine::Vec2 button = layer->m_pBombButton->convertToWorldSpaceAR({0, 0});
    EXPECT_EQ(button, engine::Vec2(70, 160));
    // Began and ended carry the same touch id, 7, so that they count as one finger.
    input.dispatchTouchBegan(7, button);
    input.dispatchTouchEnded(7, button);
    EXPECT_EQ(data->m_nSuperBombNum, 0);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(data->m_pUserDefault->getIntegerForKey(ProgressStore::kSuperBombNum, -1), 0);
    EXPECT_EQ(layer->m_pBombCountLabel->getString(), "0");

    stepFrames(1);
    EXPECT_EQ(bombs().size(), 1u);
    // Launches are 0.1 s apart, beginning at once: after 50 frames those at 0.0 to 0.8 s are out,
    // which makes nine. The tenth follows at 0.9 s, before the first bomb goes at 1.3 s.
    stepFrames(49);  // 0.83 s
    EXPECT_EQ(bombs().size(), 9u);
    stepFrames(10);  // 1.0 s: every launch done, none gone yet
    EXPECT_EQ(bombs().size(), 10u);
    for (CSuperBomb* bomb : bombs()) EXPECT_EQ(bomb->getLocalZOrder(), 20);

    // No stock and no video ready: the next press does nothing.
    CGlobalData::isRewordADOK = false;
    layer->fireBombCallback(nullptr);
    // The last bomb launches at 0.9 s and lives 1.3 s, so all are gone by 2.2 s; this step ends at
    // 3 s. Any bomb found then would come from the second press.
    stepFrames(120);
    EXPECT_TRUE(bombs().empty());
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_EQ(data->m_nSuperBombNum, 0);
}

TEST_F(BombTest, APlaneNotUnderControlKeepsTheStock) {
    struct Case {
        const char* what;
        int state;
    };
    // Each pass starts a fresh battle and steps no frame before the press, so the state written in
    // cannot change first.
    for (const Case c : {Case{"entering", CPlayerSprite::kEntering}, Case{"landing", CPlayerSprite::kAutoFlight},
                         Case{"dying", CPlayerSprite::kDestroyed}, Case{"dead", CPlayerSprite::kExplosionOver}}) {
        SCOPED_TRACE(c.what);
        startWithStock(2, 2);
        layer->m_pPlayer->m_nState = c.state;
        layer->fireBombCallback(nullptr);
        EXPECT_EQ(data->m_nSuperBombNum, 2);
        EXPECT_EQ(layer->getActionByTag(CGameLayer::kSalvoTag), nullptr);
    }
}

// With no stock, a press either does nothing or pauses the battle and opens the bomb video layer,
// depending on the flag. Cancelling resumes the battle without a bomb.
TEST_F(BombTest, AnEmptyStockOffersTheVideoOnlyWhenOneIsReady) {
    startWithStock(2, 0);
    untilPlaneActive();
    CGlobalData::isRewordADOK = false;
    layer->fireBombCallback(nullptr);
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_FALSE(layer->m_pBombVideoLayer->isVisible());

    CGlobalData::isRewordADOK = true;
    layer->fireBombCallback(nullptr);
    EXPECT_TRUE(engine::Director::shared().isPaused());
    EXPECT_TRUE(layer->m_pBombVideoLayer->isVisible());
    EXPECT_FALSE(layer->m_pReviveVideoLayer->isVisible());
    EXPECT_FALSE(layer->m_pPauseButton->isEnabled());

    layer->m_pBombVideoLayer->cancelVedioAd(nullptr);
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_FALSE(layer->m_pBombVideoLayer->isVisible());
    EXPECT_TRUE(layer->m_pPauseButton->isEnabled());
    EXPECT_EQ(data->m_nSuperBombNum, 0);
    // The flag is static and would otherwise carry over into later tests.
    CGlobalData::isRewordADOK = false;
}

TEST_F(BombTest, ABombRisesFromBelowExplodesAndGoesAfterItsHalo) {
    startQuietBattle(2);
    layer->fireSuperBomb();
    ASSERT_EQ(bombs().size(), 1u);
    // Keeps the bomb alive after it leaves the layer, so its parent and halo can be read at the
    // end.
    engine::RefPtr<CSuperBomb> bomb(bombs().front());
    EXPECT_FLOAT_EQ(bomb->getPositionY(), -400.0f);
    EXPECT_GE(bomb->getPositionX(), 60.0f);
    EXPECT_LT(bomb->getPositionX(), 420.0f);
    EXPECT_TRUE(bomb->getBombSprite()->isFrameDisplayed(
        engine::SpriteFrameCache::shared().getSpriteFrameByName("Bomb01.png").get()));
    EXPECT_FLOAT_EQ(bomb->getHalo()->getScale(), 0.2f);
    EXPECT_FLOAT_EQ(bomb->getRightExplosion()->getScale(), 2.0f);
    EXPECT_EQ(bomb->getLeftExplosion()->getPosition(), engine::Vec2(-50, 50));

    stepFrames(kExplodedFrames);
    EXPECT_GE(bomb->getPositionY(), 100.0f);
    EXPECT_LT(bomb->getPositionY(), 700.0f);
    EXPECT_FALSE(bomb->getBombSprite()->isVisible());
    // 30 + 44 = 74 frames, just before the end at 78, so the explosions must still be showing.
    stepFrames(44);  // 1.23 s
    EXPECT_EQ(bomb->getParent(), layer.get());
    EXPECT_NE(bomb->getCentreExplosion()->getSpriteFrame(), nullptr) << "the explosion does not play";
    EXPECT_NE(bomb->getLeftExplosion()->getSpriteFrame(), nullptr);
    // The six frames that remain of the 80 take the bomb past its end; by then the halo has grown
    // from 0.2 to 5.
    stepFrames(kGoneFrames - kExplodedFrames - 44);
    EXPECT_EQ(bomb->getParent(), nullptr);
    EXPECT_FLOAT_EQ(bomb->getHalo()->getScale(), 5.0f);
}

TEST_F(BombTest, TheGhostPlaneThrowsPumpkins) {
    data->setSelectedPlayerID(PK_GHOST);
    startQuietBattle(2);
    layer->fireSuperBomb();
    EXPECT_TRUE(bombs().front()->getBombSprite()->isFrameDisplayed(
        engine::SpriteFrameCache::shared().getSpriteFrameByName("pumpkin_bomb.png").get()));
}

// One bomb damages air, ground, helicopter and boss targets wherever they stand, and removes enemy
// bullets. Skipped are a boss whose isCheck is false, the drone on this level, the player's own
// bullet and the plane.
TEST_F(BombTest, EachExplosionHitsEveryTargetOnceByItsTag) {
    startQuietBattle(2);
    // Out of the plane's line of fire, so only the bombs reach them.
    auto* air = place<CountingEnemy>(BattleTag::kAirEnemy, {30, 600}, 31);
    auto* ground = place<CountingEnemy>(BattleTag::kGroundUnit, {30, 500}, 11);
    auto* heli = place<CountingEnemy>(BattleTag::kHelicopter, {450, 600}, 31);
    auto* boss = place<CountingBoss>(BattleTag::kBoss, {450, 700}, 34);
    auto* hidingBoss = place<CountingBoss>(BattleTag::kBoss, {30, 700}, 34);
    hidingBoss->checkable = false;
    auto* drone = place<CountingDrone>(BattleTag::kDrone, {450, 500}, 34);
    engine::RefPtr<CBullet> enemyShot(bullet(BattleTag::kEnemyBullet, {400, 600}));
    engine::RefPtr<CBullet> ownShot(bullet(BattleTag::kPlayerBullet, {60, 200}));
    const int playerHP = layer->m_pPlayer->m_curData.mHealthPoint;

    layer->fireSuperBomb();
    stepFrames(kExplodedFrames - 1);
    EXPECT_TRUE(air->hits.empty()) << "hit before the explosion";
    stepFrames(1);
    // Comparing with a one-element vector checks the amount and the number of hits together.
    const std::vector<int> once{350};
    EXPECT_EQ(air->hits, once);
    EXPECT_EQ(ground->hits, once);
    EXPECT_EQ(heli->hits, once);
    EXPECT_EQ(boss->hits, once);
    EXPECT_TRUE(hidingBoss->hits.empty());
    EXPECT_TRUE(drone->hits.empty()) << "drones are only hit beside the level-7 boss";
    // The bullet is only marked in the frame of the explosion and leaves the layer in the next
    // one.
    EXPECT_EQ(enemyShot->getState(), CBullet::kRemoving);
    stepFrames(1);
    EXPECT_EQ(enemyShot->getParent(), nullptr) << "the enemy bullet is still on screen";
    EXPECT_EQ(ownShot->getParent(), layer.get());
    EXPECT_TRUE(ownShot->isCheck());
    EXPECT_EQ(layer->m_pPlayer->m_curData.mHealthPoint, playerHP);

    stepFrames(kGoneFrames);
    EXPECT_EQ(air->hits, once) << "one bomb hit twice";
    EXPECT_EQ(boss->hits, once);
}

struct BossLevelCase {
    int level;
    int endlessLevel;  // the endless level's current boss
    int bossDamage;    // per bomb; 0 = untouched
    int droneDamage;
};

class BombBossLevelTest : public BombTest, public ::testing::WithParamInterface<BossLevelCase> {};

// The boss level decides the damage: normally it is the level itself, but in level 8 it is
// m_nEndlessLevel, which has to be written after the start.
TEST_P(BombBossLevelTest, BossesAndDronesTakeTheDamageOfTheirBossLevel) {
    const BossLevelCase c = GetParam();
    startQuietBattle(c.level);
    data->m_nEndlessLevel = c.endlessLevel;
    auto* boss = place<CountingBoss>(BattleTag::kBoss, {450, 700}, 34);
    auto* drone = place<CountingDrone>(BattleTag::kDrone, {450, 500}, 34);
    auto* escort = place<CountingEnemy>(BattleTag::kAirEnemy, {30, 600}, 31);
    layer->fireSuperBomb();
    stepFrames(kExplodedFrames);
    // A damage of 0 in the table stands for an empty hit list, not for a recorded hit of 0.
    EXPECT_EQ(boss->hits, c.bossDamage ? std::vector<int>{c.bossDamage} : std::vector<int>{});
    EXPECT_EQ(drone->hits, c.droneDamage ? std::vector<int>{c.droneDamage} : std::vector<int>{});
    EXPECT_EQ(escort->hits, std::vector<int>{350}) << "escorts are hit on every level";
}

// Level 8 with boss 7 has to match level 7, and with boss 3 an ordinary level. In level 1 the boss
// is not damaged at all.
INSTANTIATE_TEST_SUITE_P(Levels, BombBossLevelTest,
                         ::testing::Values(BossLevelCase{1, 0, 0, 0}, BossLevelCase{2, 0, 350, 0},
                                           BossLevelCase{6, 0, 350, 0}, BossLevelCase{7, 0, 116, 70},
                                           BossLevelCase{9, 0, 350, 0}, BossLevelCase{8, 7, 116, 70},
                                           BossLevelCase{8, 3, 350, 0}));

TEST_F(BombTest, ATenBombSalvoHitsTenTimesAndTheLayerEndsWhereItStarted) {
    startWithStock(2, 1);
    untilPlaneActive();
    auto* air = place<CountingEnemy>(BattleTag::kAirEnemy, {30, 600}, 31);
    const engine::Vec2 rest = layer->getPosition();
    layer->fireBombCallback(nullptr);
    bool shook = false;
    // 150 frames are 2.5 s. The last bomb launches at 0.9 s and explodes at 1.4 s, and a shake
    // lasts 24 * 0.04 = 0.96 s, so even one begun then ends at 2.36 s.
    for (int frame = 0; frame < 150; ++frame) {
        stepFrames(1);
        shook |= layer->getPosition() != rest;
    }
    // Without this check, a layer that never moved would pass the comparison with its resting
    // place.
    EXPECT_TRUE(shook);
    // The round brackets matter: this is ten elements of 350, while braces would make the two
    // elements 10 and 350.
    EXPECT_EQ(air->hits, std::vector<int>(10, 350));
    EXPECT_EQ(layer->getPosition(), rest) << "the overlapping shakes left the layer off its place";
    EXPECT_EQ(layer->getActionByTag(BombShake::kTag), nullptr);
}

// Runs the shake beside a plain sequence of relative moves on a second node and compares the two
// in every frame.
TEST_F(BombTest, OneShakeMovesLikeItsTwentyFourRelativeMoves) {
    startQuietBattle(2);
    auto moved = engine::Node::create();
    auto shaken = engine::Node::create();
    for (auto* node : {moved.get(), shaken.get()}) {
        node->setPosition(100, 200);
        layer->addChild(node);
    }
    engine::FiniteTimeActionList moves;
    for (int round = 0; round < BombShake::kRounds; ++round)
        for (engine::Vec2 offset : BombShake::kOffsets) moves.push_back(engine::MoveBy::create(0.04f, offset));
    moved->runAction(engine::Sequence::create(moves));
    BombShake::shake(shaken.get());
    // The 24 moves take 0.96 s, about 58 frames, so 62 also cover the end, where the shaken node
    // has to be back on its exact starting point.
    for (int frame = 0; frame < 62; ++frame) {
        stepFrames(1);
        EXPECT_NEAR(shaken->getPositionX(), moved->getPositionX(), 1e-3f) << frame;
        EXPECT_NEAR(shaken->getPositionY(), moved->getPositionY(), 1e-3f) << frame;
    }
    EXPECT_EQ(shaken->getPosition(), engine::Vec2(100, 200));
}

} // namespace
