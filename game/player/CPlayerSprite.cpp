/*
 * Runs the player's plane from its entry to landing or explosion: steering, tilt pictures, guns,
 * timed items, damage and drops. playerUpdate is the heartbeat, and m_nState decides what it does:
 * only kActive fires and ages items, while kAutoFlight steers to the approach point. Running items
 * are kept as kinds in m_vItems; addItem starts or renews them, itemUpdate runs them and
 * removeItemByKind undoes them. Bullets and dropped items go to the plane's parent, while shield,
 * flash, explosion and wing men are its children. Rocket stock, hold slot and wing-man flag sit in
 * CGlobalData and outlive the plane.
 */
#include "game/player/CPlayerSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/actions/AnimationCache.h"
#include "engine/scene/Director.h"
#include "game/services/Music.h"
#include "game/battle/BattleTypes.h"
#include "game/data/CGlobalData.h"
#include "game/player/CItemSprite.h"
#include "game/player/WeaponPatterns.h"
#include "game/projectiles/CBullet.h"
#include "game/projectiles/TargetIndex.h"
#include "game/data/SafeMath.h"

namespace {

constexpr int kMaxPictures = 32;
constexpr float kAttitudeStep = 0.1f;
constexpr float kArrivalDistance = 10.0f;
constexpr float kShieldSpin = 1080.0f;
constexpr float kArmourLeak = 0.3f;
// Multiplied by mBonusAttack in repairs, item damage and item durations alike.
constexpr float kRepairBonus = 0.05f;
constexpr float kEntryMoveTime = 1.0f;
// Longer than the move, so the entry ends, and control begins, after 1.1 s.
constexpr float kEntryBlinkTime = 1.1f;
constexpr int kEntryBlinks = 5;
constexpr float kStartHeight = -0.1f;   // of the window height
constexpr float kCruiseHeight = 0.2f;   // of the window height: entry and approach point
constexpr float kLandingTime = 1.5f;
constexpr float kLandingScale = 0.5f;
constexpr float kExplosionDelay = 0.08f;
constexpr float kFlashDelay = 0.015f;
constexpr const char* kShieldFrame = "ShieldTaken_01.png";
constexpr const char* kExplosionFrames = "Explode03_%02d.png";
constexpr const char* kFlashFrames = "Flash01_%02d.png";

// Main-gun rhythm: volleys for 0.28 s of every 0.42 s, each after more than 0.07 s.
constexpr float kBurstFiring = 0.28f;
constexpr float kBurstCycle = 0.42f;
constexpr float kVolleyGap = 0.07f;

// Item durations and intervals.
constexpr float kItemSeconds = 10.0f;
constexpr float kWingManSeconds = 13.0f;
constexpr float kFireBallGap = 0.4f;
constexpr float kRocketGap = 1.0f;
constexpr float kSuperGunGap = 0.05f;
constexpr float kSuperGunStep = 0.628f;
constexpr float kSideGap = 0.2f;
constexpr float kWingManGap = 0.2f;
constexpr int kMaxMissiles = 99;
constexpr int kMissilesPerItem = 10;
constexpr float kWingManScale = 0.8f;
constexpr float kWingManFlight = 1.5f;
constexpr float kWingManFarAway = 480.0f;
constexpr float kIronCurtainBlinksPerSecond = 8.0f;
constexpr engine::Color3B kIronCurtainColor{250, 150, 35};

CGlobalData& globalData() { return *CGlobalData::getSingleton(); }

bool isEnemyOnScreen(const engine::Node* node) {
    const int tag = node->getTag();
    return tag == BattleTag::kAirEnemy || tag == BattleTag::kHelicopter || tag == BattleTag::kGroundUnit ||
           tag == BattleTag::kBoss;
}

} // namespace

// ---------------------------------------------------------------- creation

engine::RefPtr<CPlayerSprite> CPlayerSprite::createPlayer(PLAYER_KINDS kind) {
    auto plane = engine::makeRef<CPlayerSprite>();
    plane->createSprite(kind);
    plane->setTag(BattleTag::kPlayer);
    return plane;
}

// A plane for display: it carries tag 0 instead of the player tag, skips the entry flight and is
// active at once, so it fires straight away, but without the sound.
engine::RefPtr<CPlayerSprite> CPlayerSprite::createShowPlayer(PLAYER_KINDS kind, engine::Vec2 point) {
    auto plane = engine::makeRef<CPlayerSprite>();
    plane->createSprite(kind, point);
    plane->setTag(0);
    return plane;
}

// The returned view points into the caller's buffer, so the buffer must outlive it. snprintf
// reports the length it wanted, not what fitted, hence the cap; a negative error result gives an
// empty name. With index 2 and number 7 a plane other than PK_GHOST gets PC_Plane02_0007.png.
std::string_view CPlayerSprite::pictureName(int number, NameBuffer& buffer) const {
    const char* prefix = m_curData.mKind == PK_GHOST ? "Ghost_Plane" : "PC_Plane";
    const int length = std::snprintf(buffer.data(), buffer.size(), "%s%02d_%04d.png", prefix, m_curData.mIndex, number);
    return {buffer.data(), std::min(buffer.size() - 1, static_cast<size_t>(std::max(length, 0)))};
}

void CPlayerSprite::buildPictures(PLAYER_KINDS kind) {
    m_winSize = engine::Director::shared().getVisibleSize();
    m_pFrameCache = &engine::SpriteFrameCache::shared();
    m_curData = globalData().getDataByKind(kind);
    // Stays as the undamaged reference: repairs stop at its hit points and getHPPercentage divides
    // by them.
    m_maxData = m_curData;
    // One entry per item kind at a time (and a finished one awaiting removal): picking up an
    // item in the battle then never grows the list.
    m_vItems.reserve(2 * IK_SIDEBULLET);
    setContentSize({kWidth, kHeight});
    setAnchorPoint({0.5f, 0.5f});
    const engine::Vec2 centre{kWidth * 0.5f, kHeight * 0.5f};

    for (int n = 1; n <= kMaxPictures; ++n) {
        NameBuffer buffer;
        auto frame = m_pFrameCache->getSpriteFrameByName(pictureName(n, buffer));
        // The first missing number ends the set, so the pictures must be numbered from 1 without a
        // gap.
        if (!frame) break;
        auto picture = engine::Sprite::createWithSpriteFrame(frame);
        picture->setPosition(centre);
        picture->setVisible(false);
        addChild(picture);
        m_vFrames.push_back(picture);
    }

    auto shield = engine::Sprite::create(kShieldFrame);
    shield->setPosition(centre);
    shield->setVisible(false);
    addChild(shield);
    m_pShield = shield.get();

    if (!m_vFrames.empty()) {
        // The middle picture is level flight: of 7 pictures index 3, the one setFlyingAttitude
        // returns to.
        m_nFrameIndex = static_cast<int>(m_vFrames.size() / 2);
        m_vFrames[static_cast<size_t>(m_nFrameIndex)]->setVisible(true);
    }

    // A separate, empty sprite for the explosion, so that it can still be seen once underAttack
    // has hidden the plane's pictures.
    auto explode = engine::Sprite::create();
    explode->setPosition(centre);
    addChild(explode);
    m_pExplodeNode = explode.get();
}

void CPlayerSprite::startUpdating() {
    schedule([this](float dt) { playerUpdate(dt); }, "playerUpdate");
    // Remembered for removeIronCurtain; the pictures must be built and not yet coloured.
    if (!m_vFrames.empty()) m_normalColor = m_vFrames.front()->getColor();
}

void CPlayerSprite::createSprite(PLAYER_KINDS kind) {
    // A new battle plane flies alone, whatever the last one had when it went.
    globalData().m_bHasWingMan = false;
    buildPictures(kind);
    setPosition({0.5f * m_winSize.width, kStartHeight * m_winSize.height});
    const engine::Vec2 cruise{0.5f * m_winSize.width, kCruiseHeight * m_winSize.height};
    // Until this sequence ends the plane is kEntering: steering, hits and firing test for kActive
    // and do nothing. In a window 800 high it rises from -80 to 160.
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kEntryMoveTime, cruise),
                              engine::Blink::create(kEntryBlinkTime, kEntryBlinks)),
        engine::CallFunc::create([this] { activatePlayer(); })));
    m_nState = kEntering;
    startUpdating();
}

void CPlayerSprite::createSprite(PLAYER_KINDS kind, engine::Vec2 point) {
    m_bShowMode = true;
    buildPictures(kind);
    m_nState = kActive;
    setPosition(point);
    m_targetPoint = point;
    startUpdating();
}

void CPlayerSprite::activatePlayer() {
    // Comes first, since setTargetPoint returns in any other state. Aiming at the plane's own
    // place makes it hover until it is steered.
    m_nState = kActive;
    setTargetPoint(getPosition());
}

// ---------------------------------------------------------------- control and display

void CPlayerSprite::setTargetPoint(engine::Vec2 point) {
    engine::Director& director = engine::Director::shared();
    if (m_nState != kActive || director.isPaused()) return;
    const float halfW = kWidth * 0.5f, halfH = kHeight * 0.5f;
    // Half a plane is kept free at each edge. The window must be at least as large as the plane,
    // because std::clamp needs its lower bound not above the upper one.
    m_targetPoint = {std::clamp(point.x, halfW, m_winSize.width - halfW),
                     std::clamp(point.y, halfH, m_winSize.height - halfH)};
    const engine::Vec2 position = getPosition();
    // While kActive the plane is moved only inside this call, so steering means calling it again
    // and again. The step is a share of the remaining way: speed 30 at 1/60 s gives 0.5, half the
    // way; from a share of 1 on, the plane lands exactly on the target instead of passing it.
    const float rate = static_cast<float>(m_curData.mSpeed) * director.getDeltaTime();
    const engine::Vec2 step = (m_targetPoint - position) * rate;
    if (position.distance(m_targetPoint) > step.length())
        setPosition(position + step);
    else
        setPosition(m_targetPoint);
}

void CPlayerSprite::setFlyingAttitude(float dx) {
    const int n = static_cast<int>(m_vFrames.size());
    if (n == 0) return;
    int i = m_nFrameIndex;
    if (std::fabs(dx) >= 1.0f) {  // |dx| truncated to an integer is at least 1
        i = dx > 0 ? std::min(i + 1, n - 1) : std::max(i - 1, 0);
    } else {
        // Drifts back to the middle one picture per call: of 7 pictures, index 5 goes to 4, then
        // to 3, where neither test holds.
        if (i > n / 2) --i;
        if (i < n / 2) ++i;
    }
    m_nFrameIndex = i;
    displayFrameByIndex(static_cast<unsigned>(i));
}

void CPlayerSprite::displayFrameByIndex(unsigned index) {
    for (const auto& picture : m_vFrames) picture->setVisible(false);
    if (index < m_vFrames.size()) m_vFrames[index]->setVisible(true);
}

// Item clocks stand still outside kActive, while the hit tint and the spin of a visible shield go
// on in every state.
void CPlayerSprite::playerUpdate(float dt) {
    updateAttitude(dt);
    if (m_nState == kAutoFlight) updateAutoFlight(dt);
    if (m_nState == kActive) {
        fireBullet(dt);
        itemUpdate(dt);
    }
    m_hitTint.update(dt, m_vFrames);
    if (m_pShield && m_pShield->isVisible()) m_pShield->setRotation(m_pShield->getRotation() + kShieldSpin * dt);
}

void CPlayerSprite::updateAttitude(float dt) {
    m_fAttitudeTime += dt;
    // Time also gathers while the plane may not tilt, and one call takes off a single step: after
    // the 1.1 s entry the stored steps are worked off one per frame. The range test relies on the
    // numeric order of the states.
    if (m_fAttitudeTime > kAttitudeStep && m_nState >= kActive && m_nState <= kAtApproach) {
        m_fAttitudeTime -= kAttitudeStep;
        setFlyingAttitude(m_targetPoint.x - getPositionX());
    }
}

void CPlayerSprite::updateAutoFlight(float dt) {
    const engine::Vec2 position = getPosition();
    // The speed is constant here, unlike in setTargetPoint; within 10 units the plane snaps to the
    // point, and kAtApproach tells that it has arrived.
    if (position.distance(m_targetPoint) > kArrivalDistance) {
        const engine::Vec2 heading = (m_targetPoint - position).normalized();
        setPosition(position + heading * (static_cast<float>(m_curData.mSpeed) * dt));
    } else {
        setPosition(m_targetPoint);
        m_nState = kAtApproach;
    }
}

void CPlayerSprite::setAutoFly() {
    m_nState = kAutoFlight;
    // Written directly, because setTargetPoint refuses every state but kActive, which was just
    // left.
    m_targetPoint = {0.5f * m_winSize.width, kCruiseHeight * m_winSize.height};
    removeAllItem();
}

void CPlayerSprite::runLand(engine::Vec2 point) {
    // Levels 1, 5, 9 and so on end with a landing on the point at half size; after the others the
    // plane flies out over the top edge.
    if (globalData().m_curLevelData.mLevelId % 4 == 1) {
        runAction(engine::Spawn::create(engine::MoveTo::create(kLandingTime, point),
                                        engine::ScaleTo::create(kLandingTime, kLandingScale)));
    } else {
        const engine::Vec2 away{getPositionX(), m_winSize.height + getContentSize().height};
        runAction(engine::MoveTo::create(kLandingTime, away));
    }
}

// ---------------------------------------------------------------- hit points

void CPlayerSprite::underAttack(int damage) {
    if (m_nState != kActive || isExistItem(IK_IRONCURTAIN) || globalData().m_bLevelPassed) return;
    m_hitTint.tint(m_vFrames);

    const float hit = static_cast<float>(damage);
    const float armour = static_cast<float>(m_curData.mArmor);
    // Armour is subtracted only if more than 30 % of the hit would remain; otherwise just that
    // share goes through. With armour 10 a hit of 20 takes 10 (20 > 16), while a hit of 12 takes 3
    // (12 < 13.6, and 3.6 is cut).
    int taken = hit > armour + kArmourLeak * hit ? saturatingSub(damage, m_curData.mArmor)
                                                  : static_cast<int>(kArmourLeak * hit);
    taken = std::max(taken, 0);  // a hit never heals

    // A hit that takes exactly the last points leaves 0 and the plane flies on; only going below 0
    // destroys it.
    if (static_cast<long long>(m_curData.mHealthPoint) - taken < 0) {
        m_curData.mHealthPoint = 0;
        m_nState = kDestroyed;
        stopAllActions();
        for (const auto& picture : m_vFrames) picture->setVisible(false);
        // Reads m_vItems, so nothing may clear the list before the drops are made.
        lostPower();
        runEffect();
    } else {
        m_curData.mHealthPoint -= taken;
    }
}

void CPlayerSprite::addHealthPoint(int amount) {
    // Each bonus point adds 5 %: amount 10 with bonus 4 repairs 10 + 40 * 0.05 = 12. Fractions are
    // cut, and the result stays between 0 and the full hit points.
    const float repaired = static_cast<float>(m_curData.mHealthPoint) + static_cast<float>(amount) +
                           static_cast<float>(amount * m_curData.mBonusAttack) * kRepairBonus;
    const float capped = std::min(repaired, static_cast<float>(m_maxData.mHealthPoint));
    m_curData.mHealthPoint = std::max(0, static_cast<int>(capped));
}

float CPlayerSprite::getHPPercentage() const {
    if (m_maxData.mHealthPoint <= 0) return 0.0f;
    return static_cast<float>(m_curData.mHealthPoint) / static_cast<float>(m_maxData.mHealthPoint);
}

// ---------------------------------------------------------------- death

std::vector<ITEM_KINDS> CPlayerSprite::getDropKinds() const {
    std::vector<ITEM_KINDS> kinds;
    // A finished entry (0) waiting to be erased is no item any more.
    for (ITEM_KINDS kind : m_vItems)
        if (kind != IK_DEFAULT) kinds.push_back(kind);
    kinds.push_back(IK_FIREDEFAULT);
    return kinds;
}

void CPlayerSprite::lostPower() {
    // The wing men go down with the plane; random drops may offer new ones again.
    if (m_pWingManLeft || m_pWingManRight) globalData().m_bHasWingMan = false;
    engine::Node* parent = getParent();
    if (!parent) return;
    for (ITEM_KINDS kind : getDropKinds()) {
        auto item = CItemSprite::createItem(kind);
        // All drops start on the same spot; the random diagonal each one draws in onEnter spreads
        // them.
        item->setPosition(getPosition());
        parent->addChild(item, BattleZ::kItem);
    }
}

void CPlayerSprite::runEffect() {
    auto animation = engine::Animation::fromPattern(kExplosionFrames, kExplosionDelay, kMaxPictures, true);
    m_pExplodeNode->runAction(engine::Sequence::create(engine::Animate::create(animation),
                                                       engine::CallFunc::create([this] { removeSelf(); })));
}

// Detaches nothing: kExplosionOver only marks that the explosion has played out.
void CPlayerSprite::removeSelf() { m_nState = kExplosionOver; }

// ---------------------------------------------------------------- main gun

void CPlayerSprite::addPower() {
    ++m_nPowerLevel;
    // Only the step to level 2 gets an entry and a clock; when the clock runs out,
    // removeItemByKind takes one level back.
    if (m_nPowerLevel == 2) {
        m_vItems.push_back(IK_FIREDEFAULT);
        m_fFireDefaultTime = 0.0f;
    }
}

void CPlayerSprite::fireBullet(float dt) {
    m_fFireClock += dt;
    m_fBurstTime += dt;
    // Firing pauses from 0.28 s to 0.42 s of each cycle, and the volley clock stands still
    // meanwhile. At 60 frames a second a volley needs five frames (0.083 s), which gives about
    // three per burst.
    if (m_fBurstTime > kBurstFiring) {
        if (m_fBurstTime > kBurstCycle) m_fBurstTime = 0.0f;
        return;
    }
    m_fVolleyTime += dt;
    if (m_fVolleyTime <= kVolleyGap) return;
    m_fVolleyTime = 0.0f;
    fireVolley();
}

void CPlayerSprite::fireVolley() {
    const WEAPON_PATTERN* pattern = WeaponPatterns::find(m_nPowerLevel, m_curData.mKind);
    engine::Node* parent = getParent();
    if (pattern && parent) {
        BULLET_DATA record{BT_DEFAULT, pattern->mSpeed, {0.0f, 1.0f}, m_curData.mAttack, 0.0f};
        const engine::Vec2 position = getPosition();
        for (const WEAPON_SHOT& shot : pattern->mShots) {
            record.mKind = shot.mMotion;
            record.mParam = shot.mParam;
            record.mDirection = WeaponPatterns::directionOf(shot, m_fFireClock);
            auto bullet = CBullet::createBullet(BattleTag::kPlayerBullet, record, shot.mLook);
            const engine::Size size = bullet->getContentSize();
            bullet->setPosition(static_cast<float>(position.x + size.width * shot.mWidthFactor),
                                static_cast<float>(position.y + size.height * shot.mHeightFactor));
            parent->addChild(bullet, BattleZ::kPlayerBullet);
        }
    }
    if (!m_bShowMode) Music::playFireEffect();
    showMuzzleFlash();
}

void CPlayerSprite::showMuzzleFlash() {
    if (m_pFlash) removeChild(m_pFlash, true);
    auto flash = engine::Sprite::create();
    flash->setPosition({0.5f * kWidth, 2.0f * kHeight});
    addChild(flash, -1);
    m_pFlash = flash.get();
    flash->stopAllActions();
    auto animation = engine::AnimationCache::shared().fromPattern(kFlashFrames, kFlashDelay, kMaxPictures, true);
    flash->runAction(engine::Animate::create(animation));
}

// ---------------------------------------------------------------- items on the plane

void CPlayerSprite::addItemKind(ITEM_KINDS kind, float seconds) {
    if (kind == IK_IRONCURTAIN) m_fIronCurtainBase = seconds;
    CGlobalData& data = globalData();
    // With m_bRun set the item starts at once. Otherwise the five kinds listed first go to the
    // single hold slot, where a newer one replaces the older, and wait for usingHoldItem.
    if (data.m_bRun) {
        addItem(kind);
        return;
    }
    switch (kind) {
    case IK_FIREBALL:
    case IK_IRONCURTAIN:
    case IK_SHIELDTAKEN:
    case IK_SUPERGUN:
    case IK_WINGMAN: data.m_nHoldItemKind = kind; break;
    case IK_FIREDEFAULT:
    case IK_TRACKROCKET:
    case IK_SIDEBULLET: addItem(kind); break;
    default: break;
    }
}

void CPlayerSprite::grantItemKind(ITEM_KINDS kind, float seconds) {
    if (kind == IK_IRONCURTAIN) m_fIronCurtainBase = seconds;
    addItem(kind);
}

bool CPlayerSprite::usingHoldItem() {
    CGlobalData& data = globalData();
    const auto kind = static_cast<ITEM_KINDS>(data.m_nHoldItemKind);
    // Effects run only on a plane still in the fight: one going down keeps the slot for the
    // next plane; at the level end nothing is used up any more.
    if (kind == IK_DEFAULT || (m_nState != kEntering && m_nState != kActive)) return false;
    // Only picked-up items are held, and they all run on the item's 10 s base.
    if (kind == IK_IRONCURTAIN) m_fIronCurtainBase = kItemSeconds;
    // An item started during the entry loses no time yet: itemUpdate runs from kActive on.
    addItem(kind);
    data.m_nHoldItemKind = 0;
    return true;
}

bool CPlayerSprite::isExistItem(ITEM_KINDS kind) const {
    return std::find(m_vItems.begin(), m_vItems.end(), kind) != m_vItems.end();
}

void CPlayerSprite::addItem(ITEM_KINDS kind) {
    const bool active = isExistItem(kind);
    switch (kind) {
    case IK_FIREDEFAULT:
        if (active)
            m_fFireDefaultTime = 0.0f;
        else
            addPower();
        break;
    case IK_FIREBALL:
        if (!active) m_vItems.push_back(kind);
        m_fFireBallTime = 0.0f;
        break;
    case IK_IRONCURTAIN:
        if (!active) {
            m_vItems.push_back(kind);
            addIronCurtain();
        }
        m_fIronCurtainTime = 0.0f;
        break;
    case IK_SHIELDTAKEN:
        if (!active) {
            m_vItems.push_back(kind);
            if (m_pShield) m_pShield->setVisible(true);
        }
        m_fShieldTime = 0.0f;
        break;
    case IK_TRACKROCKET: {
        if (!active) m_vItems.push_back(kind);
        int& missiles = globalData().m_nMissileCount;
        // Rockets have no clock; their entry lasts while there is stock. From 95 a pick-up leads
        // to 99, not 105.
        missiles = std::min(missiles + kMissilesPerItem, kMaxMissiles);
        break;
    }
    case IK_SUPERGUN:
        if (!active) m_vItems.push_back(kind);
        m_fSuperGunTime = 0.0f;
        break;
    case IK_WINGMAN:
        if (!active) {
            m_vItems.push_back(kind);
            addWingMan();
            // Makes CItemSprite::randomItem turn further wing-man draws into repairs.
            globalData().m_bHasWingMan = true;
        }
        m_fWingManTime = 0.0f;
        break;
    case IK_SIDEBULLET:
        if (!active) m_vItems.push_back(kind);
        m_fSideBulletTime = 0.0f;
        break;
    default: break;
    }
}

float CPlayerSprite::bonusSeconds() const {
    // A quarter of a second per bonus point: bonus 8 gives 40 * 0.05 = 2 s more for iron curtain
    // and shield.
    return static_cast<float>(m_curData.mBonusAttack * 5) * kRepairBonus;
}

int CPlayerSprite::itemDamage(int baseDamage) const {
    // Base 20 with bonus 4 gives 80 * 0.05 + 20 = 24; fractions are cut.
    return static_cast<int>(static_cast<float>(m_curData.mBonusAttack * baseDamage) * kRepairBonus +
                            static_cast<float>(baseDamage));
}

void CPlayerSprite::finishItem(size_t index) {
    const ITEM_KINDS kind = m_vItems[index];
    removeItemByKind(kind);
    // Marked rather than erased: itemUpdate is walking the list by index, and erasing here would
    // make it skip the next entry.
    m_vItems[index] = IK_DEFAULT;
}

void CPlayerSprite::itemUpdate(float dt) {
    // The length is read again at every step: nothing here appends, but the rule stays plain.
    for (size_t i = 0; i < m_vItems.size(); ++i) {
        switch (m_vItems[i]) {
        case IK_FIREDEFAULT: updateFireDefault(i, dt); break;
        case IK_FIREBALL: updateFireBall(i, dt); break;
        case IK_IRONCURTAIN: updateIronCurtain(i, dt); break;
        case IK_SHIELDTAKEN: updateShield(i, dt); break;
        case IK_TRACKROCKET: updateRockets(i, dt); break;
        case IK_SUPERGUN: updateSuperGun(i, dt); break;
        case IK_WINGMAN: updateWingMen(i, dt); break;
        case IK_SIDEBULLET: updateSideGuns(i, dt); break;
        default: break;
        }
    }
    // Erases one finished entry per frame; if several end together, the rest wait as IK_DEFAULT,
    // which the loop above passes over.
    removeItemIndex(IK_DEFAULT);
}

void CPlayerSprite::updateFireDefault(size_t index, float dt) {
    m_fFireDefaultTime += dt;
    if (m_fFireDefaultTime > kItemSeconds) {
        m_fFireDefaultTime = 0.0f;
        finishItem(index);
    }
}

void CPlayerSprite::updateFireBall(size_t index, float dt) {
    m_fFireBallTime += dt;
    m_fFireBallShotTime += dt;
    if (m_fFireBallTime > kItemSeconds) {
        m_fFireBallTime = 0.0f;
        finishItem(index);
        // Set to exactly the gap, the shot clock fails the test below, so the ending frame fires
        // nothing, yet the next fireball item shoots on its first update. Super gun, wing men and
        // side guns end the same way.
        m_fFireBallShotTime = kFireBallGap;
    }
    if (m_fFireBallShotTime > kFireBallGap) {
        m_fFireBallShotTime = 0.0f;
        fireItemBullet(IK_FIREBALL, {0.0f, 1.0f}, getPosition());
    }
}

void CPlayerSprite::updateIronCurtain(size_t index, float dt) {
    m_fIronCurtainTime += dt;
    // Base 10 and bonus 8 let it last 12 s; the base is set by the method that starts the item.
    if (m_fIronCurtainTime > bonusSeconds() + m_fIronCurtainBase) {
        m_fIronCurtainTime = 0.0f;
        finishItem(index);
    }
}

void CPlayerSprite::updateShield(size_t index, float dt) {
    m_fShieldTime += dt;
    if (m_fShieldTime > bonusSeconds() + kItemSeconds) {
        m_fShieldTime = 0.0f;
        if (m_pShield) m_pShield->setVisible(false);
        m_vItems[index] = IK_DEFAULT;
    }
}

void CPlayerSprite::updateRockets(size_t index, float dt) {
    m_fRocketShotTime += dt;
    int& missiles = globalData().m_nMissileCount;
    if (missiles < 1) {
        m_fRocketShotTime = kRocketGap;
        finishItem(index);
    }
    if (m_fRocketShotTime <= kRocketGap || !getParent()) return;
    // The rocket picks its own target; a boss alone on screen draws rockets that fly straight.
    if (!TargetIndex::of(getParent())->findFirst(isEnemyOnScreen)) return;
    // Reached only with a target: without one the clock keeps running, and the next enemy draws a
    // rocket at once.
    m_fRocketShotTime = 0.0f;
    missiles = std::max(missiles - 1, 0);
    fireItemBullet(IK_TRACKROCKET, {0.0f, 1.0f}, getPosition());
}

void CPlayerSprite::updateSuperGun(size_t index, float dt) {
    m_fSuperGunTime += dt;
    m_fSuperGunShotTime += dt;
    if (m_fSuperGunTime > kItemSeconds) {
        m_fSuperGunTime = 0.0f;
        finishItem(index);
        m_fSuperGunShotTime = kSuperGunGap;
    }
    if (m_fSuperGunShotTime > kSuperGunGap) {
        m_fSuperGunShotTime = 0.0f;
        // 0.628 is about a tenth of a full turn, so ten shots swing the muzzle once across the
        // plane and back, up to half its width to each side. The phase is not reset and goes on
        // with the next super gun.
        m_fSuperGunPhase += kSuperGunStep;
        const engine::Vec2 position = getPosition();
        const double x = position.x + std::sin(static_cast<double>(m_fSuperGunPhase)) * kWidth * 0.5;
        fireItemBullet(IK_SUPERGUN, {0.0f, 1.0f}, {static_cast<float>(x), position.y});
    }
}

void CPlayerSprite::updateWingMen(size_t index, float dt) {
    m_fWingManTime += dt;
    m_fWingManShotTime += dt;
    if (m_fWingManTime > kWingManSeconds) {
        m_fWingManTime = 0.0f;
        finishItem(index);
        m_fWingManShotTime = kWingManGap;
    }
    if (m_fWingManShotTime > kWingManGap) {
        m_fWingManShotTime = 0.0f;
        const engine::Vec2 position = getPosition();
        for (const engine::Sprite* wingMan : {m_pWingManLeft, m_pWingManRight}) {
            if (!wingMan) continue;
            const engine::Vec2 at = wingMan->getPosition();
            // A wing man's position counts from the plane's lower left corner, the plane's own
            // from its centre, hence minus half a width: the left slot at -0.5 widths fires one
            // width left of the centre.
            fireItemBullet(IK_WINGMAN, {0.0f, 1.0f}, {position.x + at.x - kWidth * 0.5f, position.y + at.y});
        }
    }
}

void CPlayerSprite::updateSideGuns(size_t index, float dt) {
    m_fSideBulletTime += dt;
    m_fSideBulletShotTime += dt;
    if (m_fSideBulletTime > kItemSeconds) {
        m_fSideBulletTime = 0.0f;
        finishItem(index);
        m_fSideBulletShotTime = kSideGap;
    }
    if (m_fSideBulletShotTime > kSideGap) {
        m_fSideBulletShotTime = 0.0f;
        fireItemBullet(IK_SIDEBULLET, {1.0f, 0.0f}, getPosition());
        fireItemBullet(IK_SIDEBULLET, {-1.0f, 0.0f}, getPosition());
    }
}

void CPlayerSprite::fireItemBullet(ITEM_KINDS kind, engine::Vec2 direction, engine::Vec2 at) {
    engine::Node* parent = getParent();
    const ITEM_WEAPON* weapon = WeaponPatterns::itemWeapon(kind);
    if (!parent || !weapon) return;
    // Item shots hit with the weapon's base damage plus bonus, not with the plane's mAttack.
    const BULLET_DATA record{weapon->mLook, weapon->mSpeed, direction, itemDamage(weapon->mBaseDamage), 0.0f};
    auto bullet = CBullet::createBullet(BattleTag::kPlayerBullet, record, weapon->mLook);
    bullet->setPosition(at);
    parent->addChild(bullet, BattleZ::kPlayerBullet);
}

// Undoes only what the item changed on the plane; its list entry is left to the caller. Kinds that
// merely have a clock need no undoing, and the rocket stock stays.
void CPlayerSprite::removeItemByKind(ITEM_KINDS kind) {
    switch (kind) {
    case IK_FIREDEFAULT: --m_nPowerLevel; break;
    case IK_IRONCURTAIN: removeIronCurtain(); break;
    case IK_SHIELDTAKEN:
        if (m_pShield) m_pShield->setVisible(false);
        break;
    case IK_WINGMAN: sendWingMenAway(); break;
    default: break;
    }
}

void CPlayerSprite::removeItemIndex(ITEM_KINDS kind) {
    auto it = std::find(m_vItems.begin(), m_vItems.end(), kind);
    if (it != m_vItems.end()) m_vItems.erase(it);
}

void CPlayerSprite::removeAllItem() {
    const std::vector<ITEM_KINDS> items = m_vItems;
    for (ITEM_KINDS kind : items) removeItemByKind(kind);
    m_vItems.clear();
}

void CPlayerSprite::colourPictures(engine::Color3B color) {
    for (const auto& picture : m_vFrames) picture->setColor(color);
}

void CPlayerSprite::addIronCurtain() {
    // A hit tint still showing is cleared first and reported as normal, before the pictures take
    // the item's colour.
    if (!m_hitTint.isNormalColor()) {
        removeIronCurtain();
        m_hitTint.setNormalColor(true);
    }
    colourPictures(kIronCurtainColor);
    // The base is read here, so it has to be set before addItem is called. A total of 10 s makes
    // 80 blinks.
    const float seconds = bonusSeconds() + m_fIronCurtainBase;
    if (getActionByTag(kIronCurtainBlinkTag)) {
        stopActionByTag(kIronCurtainBlinkTag);
        setVisible(true);
    }
    auto blink = engine::Blink::create(seconds, static_cast<int>(kIronCurtainBlinksPerSecond * seconds));
    blink->setTag(kIronCurtainBlinkTag);
    runAction(blink);
}

void CPlayerSprite::removeIronCurtain() {
    colourPictures(m_normalColor);
    // Stopping a blink can catch the plane in a hidden phase, so it is made visible again.
    if (getActionByTag(kIronCurtainBlinkTag)) {
        stopActionByTag(kIronCurtainBlinkTag);
        setVisible(true);
    }
}

// ---------------------------------------------------------------- wing men

void CPlayerSprite::addWingMan() {
    // File numbers start at 1, indices at 0: with 7 pictures the level one is index 3 and number
    // 4.
    const int level = static_cast<int>(m_vFrames.size() / 2) + 1;
    NameBuffer buffer;
    const auto frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(pictureName(level, buffer));
    const engine::Vec2 position = getPosition();
    // Children are placed relative to the plane, so its own position is taken off to start the
    // pair outside the lower corners of the window.
    const engine::Vec2 startLeft{-kWidth - position.x, -kHeight - position.y};
    const engine::Vec2 startRight{kWidth + m_winSize.width - position.x, -kHeight - position.y};
    // One plane width to either side of the centre, which lies at 0.5 widths.
    const engine::Vec2 slotLeft{-0.5f * kWidth, -kHeight};
    const engine::Vec2 slotRight{1.5f * kWidth, -kHeight};

    auto makeWingMan = [&](engine::Vec2 from, engine::Vec2 to) {
        auto wingMan = engine::Sprite::createWithSpriteFrame(frame);
        wingMan->setAnchorPoint({0.5f, 0.5f});
        wingMan->setScale(kWingManScale);
        wingMan->setPosition(from);
        addChild(wingMan);
        wingMan->runAction(engine::MoveTo::create(kWingManFlight, to));
        return wingMan.get();
    };
    m_pWingManLeft = makeWingMan(startLeft, slotLeft);
    m_pWingManRight = makeWingMan(startRight, slotRight);
}

void CPlayerSprite::sendWingMenAway() {
    // The pair that leaves is captured here, so a new pair that arrives meanwhile stays. The
    // call-back runs on the left one, which it must not hold itself.
    // The left one holds the right one (its user object), so the call-back captures two plain
    // pointers and fits in the call-back's own storage instead of the heap.
    engine::RefPtr<engine::Sprite> left(m_pWingManLeft), right(m_pWingManRight);
    if (left) {
        left->setUserObject(engine::RefPtr<engine::Ref>(right.get()));
        // The flag m_bHasWingMan stays set until the call-back runs, so during these 1.5 s random
        // drops still offer no new pair.
        left->runAction(engine::Sequence::create(
            engine::MoveTo::create(kWingManFlight, {-kWingManFarAway, -kWingManFarAway}),
            engine::CallFunc::create([this, leaving = left.get()] {
                removeWingMenPair(leaving, static_cast<engine::Sprite*>(leaving->getUserObject()));
            })));
    }
    // Needs no call-back: the left one flies for the same 1.5 s and then removes both.
    if (right) right->runAction(engine::MoveTo::create(kWingManFlight, {kWingManFarAway, -kWingManFarAway}));
}

void CPlayerSprite::removeWingMan() { removeWingMenPair(m_pWingManLeft, m_pWingManRight); }

void CPlayerSprite::removeWingMenPair(engine::Sprite* left, engine::Sprite* right) {
    for (engine::Sprite* wingMan : {left, right}) {
        if (!wingMan) continue;
        wingMan->removeAllChildren();
        if (wingMan->getParent() == this) removeChild(wingMan, true);
    }
    // Without this test an old pair leaving would clear the pointers and the flag of its
    // successor.
    if (m_pWingManLeft != left) return;  // a newer pair flies now
    m_pWingManLeft = nullptr;
    m_pWingManRight = nullptr;
    globalData().m_bHasWingMan = false;
}
