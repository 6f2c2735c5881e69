#include "game/battle/CSuperBomb.h"

#include <array>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/BombShake.h"
#include "game/bosses/BossBase.h"
#include "game/bosses/CBossSeven.h"
#include "game/bosses/CDrone.h"
#include "game/bosses/DroneTarget.h"
#include "game/data/CGlobalData.h"
#include "game/enemies/EnemyBase.h"
#include "game/projectiles/CBullet.h"

namespace {

constexpr const char* kCentreFrames = "Explode03_%02d.png";
constexpr const char* kSideFrames = "Explode01_%02d.png";
constexpr const char* kHaloFrame = "Halo01_01.png";
constexpr const char* kGhostBombFrame = "pumpkin_bomb.png";
constexpr const char* kBombFrame = "Bomb01.png";
constexpr int kEndlessLevel = 8;
constexpr int kDroneBossLevel = 7;

// Damage of one explosion to the boss of each level; 0: that boss is not hit (level 1's
// commandos have no body, level 8 borrows the boss of another level).
constexpr std::array<int, 10> kBossDamage{
    0,                              // no level 0
    0,                              // 1
    CSuperBomb::kAirDamage,         // 2
    CSuperBomb::kAirDamage,         // 3
    CSuperBomb::kAirDamage,         // 4
    CSuperBomb::kAirDamage,         // 5
    CSuperBomb::kAirDamage,         // 6
    CBossSeven::kSuperBombDamage,   // 7
    0,                              // 8
    CSuperBomb::kAirDamage,         // 9
};

float random01() { return engine::Random::shared().uniform(); }

engine::RefPtr<engine::Animate> explosion(const char* pattern) {
    return engine::Animate::create(engine::Animation::fromPattern(pattern, CSuperBomb::kExplodeFrameDelay,
                                                                  engine::Animation::kMaxPatternFrames, true));
}

engine::RefPtr<engine::Sprite> emptySprite(engine::Vec2 at, float scale) {
    auto sprite = engine::Sprite::create();
    sprite->setPosition(at);
    sprite->setScale(scale);
    return sprite;
}

void reportBombHit(engine::Node* target, int damage) {
    CGlobalData::getSingleton()->reportHit(*target, HitSource::Bomb, damage);
}

// One explosion's effect on one child of the battle layer, by its tag.
void hitChild(engine::Node* child, int bossLevel) {
    switch (child->getTag()) {
    case BattleTag::kAirEnemy:
    case BattleTag::kGroundUnit:
    case BattleTag::kHelicopter:
        if (auto* enemy = dynamic_cast<EnemyBase*>(child)) {
            reportBombHit(enemy, CSuperBomb::kAirDamage);
            enemy->underAttack(CSuperBomb::kAirDamage);
        }
        break;
    case BattleTag::kEnemyBullet:
        if (auto* bullet = dynamic_cast<CBullet*>(child)) bullet->removeSelf();
        break;
    case BattleTag::kBoss: {
        auto* boss = dynamic_cast<BossBase*>(child);
        const int damage = CSuperBomb::bossDamageOf(bossLevel);
        if (boss && damage > 0 && boss->isCheck()) {
            reportBombHit(boss, damage);
            boss->underAttack(damage);
        }
        break;
    }
    case BattleTag::kDrone: {
        auto* drone = dynamic_cast<DroneTarget*>(child);
        if (drone && bossLevel == kDroneBossLevel && drone->isCheck()) {
            reportBombHit(child, CSuperBomb::kDroneDamage);
            drone->underAttack(CSuperBomb::kDroneDamage);
        }
        break;
    }
    default: break;  // the player, its bullets, items and scenery are never hit
    }
}

} // namespace

static_assert(CDrone::kSuperBombDamage == CSuperBomb::kDroneDamage);

engine::RefPtr<CSuperBomb> CSuperBomb::createSuperBomb() {
    auto bomb = engine::makeRef<CSuperBomb>();
    bomb->createSprite();
    return bomb;
}

CSuperBomb::CSuperBomb() = default;
CSuperBomb::~CSuperBomb() = default;

int CSuperBomb::bossDamageOf(int bossLevel) {
    if (bossLevel < 0 || bossLevel >= static_cast<int>(kBossDamage.size())) return 0;
    return kBossDamage[static_cast<size_t>(bossLevel)];
}

int CSuperBomb::currentBossLevel() {
    const CGlobalData& data = *CGlobalData::getSingleton();
    const int level = data.m_curLevelData.mLevelId;
    return level == kEndlessLevel ? data.m_nEndlessLevel : level;
}

void CSuperBomb::createSprite() {
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
    const bool ghost = CGlobalData::getSingleton()->m_nSelectedPlayer == PK_GHOST;
    m_pBomb = engine::Sprite::create(ghost ? kGhostBombFrame : kBombFrame);
    m_pCentre = emptySprite({0, 0}, 1.0f);
    m_pRight = emptySprite(kRightSide, kSideScale);
    m_pLeft = emptySprite(kLeftSide, kSideScale);
    m_pHalo = engine::Sprite::create(kHaloFrame);
    m_pHalo->setScale(kHaloStartScale);
    for (const auto& part : {m_pBomb, m_pCentre, m_pRight, m_pLeft, m_pHalo}) addChild(part);
}

void CSuperBomb::onEnter() {
    if (!m_bLaunched) {
        m_bLaunched = true;
        const float w = m_winSize.width, h = m_winSize.height;
        const float x = w / 8 + 0.75f * w * random01();
        setPosition(x, -h / 2);
        const float y = h / 8 + 0.75f * h * random01();
        runAction(engine::Sequence::create(engine::MoveTo::create(kRiseTime, {x, y}),
                                           engine::CallFunc::create([this] { runExplode(); })));
    }
    Node::onEnter();
}

void CSuperBomb::onExit() { Node::onExit(); }

void CSuperBomb::runExplode() {
    m_pBomb->setVisible(false);
    runExplosionAnimations();
    runHalo();
    shakeParent();
    damageParentChildren();
}

void CSuperBomb::runExplosionAnimations() {
    m_pCentre->runAction(explosion(kCentreFrames));
    m_pRight->runAction(explosion(kSideFrames));
    m_pLeft->runAction(explosion(kSideFrames));
}

// The halo's growth times the bomb: explosion frames beyond 0.8 s are cut off with it.
void CSuperBomb::runHalo() {
    m_pHalo->runAction(engine::Sequence::create(engine::ScaleTo::create(kHaloTime, kHaloEndScale),
                                                engine::CallFunc::create([this] { removeSelf(); })));
}

void CSuperBomb::shakeParent() { BombShake::shake(getParent()); }

void CSuperBomb::damageParentChildren() {
    engine::Node* parent = getParent();
    if (!parent) return;
    const int bossLevel = currentBossLevel();
    for (const auto& child : parent->childrenSnapshot()) {
        // A node an earlier hit of this pass took off the layer is out of the battle.
        if (child->getParent() != parent) continue;
        hitChild(child.get(), bossLevel);
    }
}

void CSuperBomb::removeSelf() { removeFromParentAndCleanup(true); }
