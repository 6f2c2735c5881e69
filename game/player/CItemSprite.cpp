/*
 * Spawns, ages, moves and pays out the pick-ups of a battle. createItem settles the kind, starts
 * its looping animation and schedules itemUpdate, which then drives ageing, the search for a
 * touching plane and the bouncing flight. These steps are linked by m_nState: running out of time
 * and being collected both just set kRemoving, and the next update takes the item off its parent.
 * The flight direction is drawn when the item enters the scene.
 */
#include "game/player/CItemSprite.h"

#include <algorithm>
#include <array>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "game/services/Music.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/CAssess.h"
#include "game/data/CGlobalData.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/TargetIndex.h"

namespace {

constexpr const char* kInitialFrame = "Item_HP_01.png";
constexpr float kFrameDelay = 0.1f;
constexpr int kKindCount = 10;

// A kind's frame pattern and its CAssess label kind. The kind's value minus 1 is the index:
// IK_LIFE is 8, so it reads row 7 and gets label 6.
struct ItemRow {
    const char* frames;
    int labelKind;
};

// By ITEM_KINDS value 1..10.
constexpr std::array<ItemRow, kKindCount> kItemRows{{
    {"Item_HP_%02d.png", 5},           // IK_HP
    {"Item_FireDefault_%02d.png", 4},  // IK_FIREDEFAULT
    {"Item_FireBall_%02d.png", 7},     // IK_FIREBALL
    {"Item_IronCurtain_%02d.png", 8},  // IK_IRONCURTAIN
    {"Item_ShieldTaken_%02d.png", 9},  // IK_SHIELDTAKEN
    {"Item_TrackRocket_%02d.png", 10}, // IK_TRACKROCKET
    {"Item_SuperGun_%02d.png", 11},    // IK_SUPERGUN
    {"Item_Life_%02d.png", 6},         // IK_LIFE
    {"Item_WingMan_%02d.png", 12},     // IK_WINGMAN
    {"Item_SideBullet_%02d.png", 13},  // IK_SIDEBULLET
}};

const ItemRow* rowOf(ITEM_KINDS kind) {
    if (kind < IK_HP || kind > IK_SIDEBULLET) return nullptr;
    return &kItemRows[static_cast<size_t>(kind - IK_HP)];
}

CGlobalData& globalData() { return *CGlobalData::getSingleton(); }

} // namespace

engine::RefPtr<CItemSprite> CItemSprite::createItem(ITEM_KINDS kind) {
    auto item = engine::makeRef<CItemSprite>();
    item->createSprite(kind);
    // A plain pointer is captured: a counted one held by the item's own schedule would keep the
    // item alive.
    item->schedule([raw = item.get()](float dt) { raw->itemUpdate(dt); }, "itemUpdate");
    return item;
}

const char* CItemSprite::framePatternOf(ITEM_KINDS kind) {
    const ItemRow* row = rowOf(kind);
    return row ? row->frames : "";
}

int CItemSprite::labelKindOf(ITEM_KINDS kind) {
    const ItemRow* row = rowOf(kind);
    return row ? row->labelKind : -1;
}

void CItemSprite::createSprite(ITEM_KINDS kind) {
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
    if (kind != IK_DEFAULT)
        m_nKind = kind;
    else
        randomItem();
    initWithSpriteFrameName(kInitialFrame);
    // One shared animation per kind: an item drops every few seconds for the whole battle.
    auto animation = engine::AnimationCache::shared().fromPattern(framePatternOf(m_nKind), kFrameDelay,
                                                                  engine::Animation::kMaxPatternFrames, true);
    runAction(engine::RepeatForever::create(engine::Animate::create(animation).get()));
    m_nState = kInPlay;
}

void CItemSprite::randomItem() {
    engine::Random& random = engine::Random::shared();
    const CGlobalData& data = globalData();
    // uniform() stays below 1, so k is 1..10.
    int k = static_cast<int>(random.uniform() * 10.0f + 1.0f);
    // The order matters: with more than 30 rockets in stock a drawn rocket becomes a repair, and
    // one still left further down turns into a fireball, so no draw ends as a rocket.
    if (k == IK_TRACKROCKET && data.m_nMissileCount > kRocketStockForHP) k = IK_HP;
    if (k == IK_WINGMAN && data.m_bHasWingMan) k = IK_HP;
    // The second draw happens only for IK_LIFE and turns 98 in 100 into firepower: one draw in ten
    // times 0.02 leaves about 0.2 % real lives.
    if (k == IK_LIFE && random.uniform() < kLifeToPower) k = IK_FIREDEFAULT;
    // Rockets come only from a destroyed plane that carried them.
    if (k == IK_TRACKROCKET) k = IK_FIREBALL;
    m_nKind = static_cast<ITEM_KINDS>(k);
}

void CItemSprite::onEnter() {
    engine::Sprite::onEnter();
    engine::Random& random = engine::Random::shared();
    m_velocity = {kDirection, kDirection};
    // Each axis flips on its own, giving four diagonals; 300 * 0.75 moves the item 225 units a
    // second along either axis.
    if (random.uniform() > 0.5f) m_velocity.x = -m_velocity.x;
    if (random.uniform() > 0.5f) m_velocity.y = -m_velocity.y;
}

void CItemSprite::itemUpdate(float dt) {
    if (m_nState == kInPlay) {
        age(dt);
    } else if (m_nState == kRemoving) {
        removeFromParentAndCleanup(true);
        return;
    }
    // An item that ran out in age() is already kRemoving here, so it can't be collected any more;
    // it only moves once more, unseen.
    collisionLogic();
    move(dt);
}

void CItemSprite::age(float dt) {
    m_fAge += dt;
    if (m_fAge > kLifeSeconds) {
        setVisible(false);
        m_nState = kRemoving;
    }
    // Step 0 passes on the first frame with scale 1.0; 0.9 follows after 2 s, 0.8 after 4 s, down
    // to 0.6 after 8 s.
    if (m_fAge > kShrinkSeconds * static_cast<float>(m_nShrinkStep)) {
        setScale(static_cast<float>(10 - m_nShrinkStep) / 10.0f);
        ++m_nShrinkStep;
    }
}

void CItemSprite::move(float dt) {
    const float top = m_winSize.height - kHudHeight;
    engine::Vec2 p = getPosition() + m_velocity * (kSpeed * dt);
    if (p.x > m_winSize.width) {
        // Mirrors the overshoot: with a width of 480, x = 486 becomes 474. The direction is set by
        // sign rather than negated, so an item still outside keeps heading inwards.
        p.x = 2.0f * m_winSize.width - p.x;
        m_velocity.x = -kDirection;
    }
    if (p.x < 0.0f) {
        p.x = -p.x;
        m_velocity.x = kDirection;
    }
    if (p.y > top) {
        p.y = 2.0f * top - p.y;
        m_velocity.y = -kDirection;
    }
    if (p.y < 0.0f) {
        p.y = -p.y;
        m_velocity.y = kDirection;
    }
    // One reflection cannot bring back an item far outside (a long frame, a drop placed
    // off screen); it then waits at the edge instead of leaving for good.
    p.x = std::clamp(p.x, 0.0f, m_winSize.width);
    p.y = std::clamp(p.y, 0.0f, std::max(top, 0.0f));
    setPosition(p);
}

CPlayerSprite* CItemSprite::touchingPlane() const {
    engine::Node* parent = getParent();
    if (!parent) return nullptr;
    const engine::Rect box = getBoundingBox();
    return TargetIndex::of(parent)->livePlaneMeeting(box);
}

void CItemSprite::collisionLogic() {
    if (m_nState != kConstructed && m_nState != kInPlay) return;
    CPlayerSprite* plane = touchingPlane();
    if (!plane) return;
    applyEffect(*plane);
    // The label needs the parent and the position, which the item keeps until the next update;
    // kRemoving then bars a second pick-up.
    showLabel();
    m_nState = kRemoving;
    Music::playItemEffect();
}

void CItemSprite::applyEffect(CPlayerSprite& plane) const {
    switch (m_nKind) {
    case IK_DEFAULT: break;
    case IK_HP: plane.addHealthPoint(kRepair); break;
    case IK_LIFE: globalData().addLife(1); break;  // capped at 9, stored and flushed
    // The plane decides whether the effect starts now or waits in the hold slot; the seconds count
    // for IK_IRONCURTAIN only.
    default: plane.addItemKind(m_nKind, kEffectSeconds); break;
    }
}

void CItemSprite::showLabel() const {
    const int label = labelKindOf(m_nKind);
    if (label < 0 || !getParent()) return;
    getParent()->addChild(CAssess::createAssess({label, getPosition()}), BattleZ::kPopUp);
}
