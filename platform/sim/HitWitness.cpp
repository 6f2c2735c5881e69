#include "platform/sim/HitWitness.h"

#include <cmath>
#include <iterator>

#include "game/battle/BattleTypes.h"
#include "game/battle/CGameLayer.h"
#include "game/data/GameKinds.h"
#include "game/enemies/CEnemySprite.h"
#include "game/enemies/CHelicopterSprite.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"

namespace platform::sim {

namespace {

constexpr const char* kBulletNames[] = {
    "BT_DEFAULT",  "BT_BULLET02",    "BT_BULLET03", "BT_BULLET04",  "BT_FIREBALL",
    "BT_TRACKROCKET", "BT_SUPERGUN", "BT_LASER",    "BT_THUNDERBALL", "BT_BULLET10",
    "BT_SINBALL01", "BT_SINBALL02",  "BT_CRESCENT01", "BT_CRESCENT02", "BT_BULLET15",
};

// A bullet's hit is decided on its own box before it is drawn exploding; a couple of points
// of slack keep a hit on the edge from going unnamed.
constexpr float kSlack = 2.0f;

float gap(const engine::Rect& a, const engine::Rect& b) {
    const float dx = std::fabs(a.getMidX() - b.getMidX()) - (a.size.width + b.size.width) / 2;
    const float dy = std::fabs(a.getMidY() - b.getMidY()) - (a.size.height + b.size.height) / 2;
    return std::max(dx, dy);
}

const char* enemyName(int kind) {
    const char* name = enemyKindName(kind);
    return *name ? name : "EK_UNKNOWN";
}

} // namespace

const char* HitWitness::bulletName(int kind) {
    return kind >= 0 && kind < static_cast<int>(std::size(kBulletNames)) ? kBulletNames[kind] : "BT_UNKNOWN";
}

HitCause HitWitness::look(const CGameLayer& layer) {
    const CPlayerSprite* player = layer.m_pPlayer;
    if (!player) return {};
    const engine::Rect plane = player->getBoundingBox();
    // Of several things touching the plane at once, the one that hits hardest took the most.
    HitCause best;
    int bestAttack = -1;
    float bestGap = kSlack;
    const auto consider = [&](const engine::Rect& box, int attack, const char* what, const char* by) {
        const float g = gap(plane, box);
        if (g > kSlack || attack < bestAttack || (attack == bestAttack && g >= bestGap)) return;
        bestAttack = attack;
        bestGap = g;
        best = {what, by};
    };
    for (const auto& child : layer.getChildren()) {
        const engine::Node* node = child.get();
        switch (node->getTag()) {
        case BattleTag::kEnemyBullet:
            if (const auto* bullet = dynamic_cast<const CBullet*>(node))
                consider(node->getBoundingBox(), bullet->getData().mAttack, "bullet", bulletName(bullet->getData().mKind));
            break;
        case BattleTag::kAirEnemy:
            if (const auto* enemy = dynamic_cast<const CEnemySprite*>(node))
                consider(node->getBoundingBox(), enemy->getData().mAttack, "ram", enemyName(enemy->getData().mKind));
            break;
        case BattleTag::kHelicopter:
            if (const auto* heli = dynamic_cast<const CHelicopterSprite*>(node))
                consider(node->getBoundingBox(), heli->getData().mAttack, "contact", enemyName(heli->getData().mKind));
            break;
        default: break;
        }
    }
    return best;
}

} // namespace platform::sim
