#include "platform/sim/BattleView.h"


#include "engine/scene/Director.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/CGameLayer.h"
#include "game/bosses/BossBase.h"
#include "game/bosses/DroneTarget.h"
#include "game/data/CGlobalData.h"
#include "game/enemies/CArmySprite.h"
#include "game/enemies/CEnemySprite.h"
#include "game/enemies/CHelicopterSprite.h"
#include "game/menus/VedioLayer.h"
#include "game/player/CItemSprite.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/CBullet.h"

namespace platform::sim {

namespace {

engine::Vec2 centerOf(const engine::Rect& box) { return {box.getMidX(), box.getMidY()}; }
engine::Vec2 halfOf(const engine::Rect& box) { return {box.size.width / 2, box.size.height / 2}; }

// Where a node shows on screen (its anchor point in design coordinates).
engine::Vec2 onScreen(const engine::Node& node) {
    const engine::Node* parent = node.getParent();
    return parent ? parent->convertToWorldSpace(node.getPosition()) : node.getPosition();
}

bool shownOnScreen(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

SeenPlayer seePlayer(const CGameLayer& layer) {
    SeenPlayer seen;
    const CPlayerSprite* player = layer.m_pPlayer;
    if (!player || player->getParent() != &layer) return seen;
    seen.present = true;
    seen.active = player->m_nState == CPlayerSprite::kActive;
    seen.invulnerable = player->isExistItem(IK_IRONCURTAIN);
    seen.position = player->getPosition();
    seen.hitPoints = player->m_curData.mHealthPoint;
    seen.maxHitPoints = player->m_maxData.mHealthPoint;
    return seen;
}

// A video offer on screen, and where its cancel and watch buttons are.
bool seeOffer(const VedioLayer* offer, engine::Vec2& decline, engine::Vec2& watch) {
    if (!offer || !shownOnScreen(offer) || !offer->m_pCancelButton) return false;
    decline = onScreen(*offer->m_pCancelButton);
    if (offer->m_pWatchButton) watch = onScreen(*offer->m_pWatchButton);
    return true;
}

} // namespace

engine::Vec2 BattleEyes::velocityOf(engine::Node* node, float dt, engine::Vec2 fallback) {
    const engine::Vec2 now = node->getPosition();
    auto [it, added] = m_trails.try_emplace(node, Trail{node, now, true});
    if (added || dt <= 0) return fallback;
    Trail& trail = it->second;
    const engine::Vec2 velocity = (now - trail.position) * (1.0f / dt);
    trail.position = now;
    trail.seen = true;
    return velocity;
}

void BattleEyes::dropUnseen() {
    for (auto it = m_trails.begin(); it != m_trails.end();) {
        if (!it->second.seen) {
            it = m_trails.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
}

BattleView BattleEyes::look(const CGameLayer& layer, float dt) {
    BattleView view;
    view.gameState = layer.m_nGameState;
    view.paused = engine::Director::shared().isPaused();
    view.player = seePlayer(layer);
    view.superBombs = CGlobalData::getSingleton()->m_nSuperBombNum;
    if (layer.m_pBombButton) {
        view.bombButtonShown = shownOnScreen(layer.m_pBombButton);
        view.bombButton = onScreen(*layer.m_pBombButton);
    }
    if (layer.m_pWuDiButton) {
        view.wuDiReady = shownOnScreen(layer.m_pWuDiButton) && layer.m_pWuDiButton->isEnabled();
        view.wuDiButton = onScreen(*layer.m_pWuDiButton);
    }
    view.reviveOffered = seeOffer(layer.m_pReviveVideoLayer, view.declineButton, view.watchButton);
    view.bombOffered = seeOffer(layer.m_pBombVideoLayer, view.bombDeclineButton, view.bombWatchButton);

    for (const auto& child : layer.getChildren()) {
        engine::Node* node = child.get();
        if (!node->isVisible()) continue;
        switch (node->getTag()) {
        case BattleTag::kEnemyBullet: {
            const auto* bullet = dynamic_cast<const CBullet*>(node);
            if (!bullet || !bullet->isCheck()) break;
            const BULLET_DATA& data = bullet->getData();
            const engine::Rect box = node->getBoundingBox();
            // Seen motion first: some bullets are carried by actions or swing sideways.
            const engine::Vec2 velocity = velocityOf(node, dt, data.mDirection * data.mSpeed);
            view.threats.push_back({centerOf(box), velocity, halfOf(box), data.mAttack});
            break;
        }
        case BattleTag::kAirEnemy: {
            auto* enemy = dynamic_cast<CEnemySprite*>(node);
            if (!enemy) break;
            const int state = enemy->getState();
            if (state != CEnemySprite::kCreated && state != CEnemySprite::kFlying) break;
            const engine::Rect box = node->getBoundingBox();
            const engine::Vec2 velocity = velocityOf(node, dt);
            view.threats.push_back({centerOf(box), velocity, halfOf(box), enemy->getData().mAttack});
            if (enemy->isCheck()) view.targets.push_back({node, centerOf(box), velocity, box});
            break;
        }
        case BattleTag::kHelicopter: {
            auto* heli = dynamic_cast<CHelicopterSprite*>(node);
            if (!heli || heli->getState() >= CHelicopterSprite::kDying) break;
            const engine::Rect box = node->getBoundingBox();
            const engine::Vec2 velocity = velocityOf(node, dt);
            view.threats.push_back({centerOf(box), velocity, halfOf(box), heli->getData().mAttack});
            if (heli->isCheck()) view.targets.push_back({node, centerOf(box), velocity, box});
            break;
        }
        case BattleTag::kGroundUnit: {
            auto* unit = dynamic_cast<CArmySprite*>(node);
            if (!unit || !unit->isCheck()) break;
            const engine::Rect box = node->getBoundingBox();
            view.targets.push_back({node, centerOf(box), velocityOf(node, dt), box, true});
            break;
        }
        case BattleTag::kBoss: {
            auto* boss = dynamic_cast<BossBase*>(node);
            if (!boss || !boss->isCheck()) break;
            const engine::Rect box = boss->getCurBoundbox();
            if (box.size.width <= 0 || box.size.height <= 0) break;
            view.targets.push_back({node, centerOf(box), velocityOf(node, dt), box, false, true});
            break;
        }
        case BattleTag::kDrone: {
            auto* drone = dynamic_cast<DroneTarget*>(node);
            if (!drone || !drone->isCheck()) break;
            const engine::Rect box = drone->getCurBoundbox();
            view.targets.push_back({node, centerOf(box), velocityOf(node, dt), box});
            break;
        }
        default: {
            // Power-ups share the plane's drawing level; most children (shots, clouds, the HUD) do not.
            if (node->getLocalZOrder() != BattleZ::kItem || node->getTag() == BattleTag::kPlayer) break;
            const auto* item = dynamic_cast<const CItemSprite*>(node);
            if (item && item->m_nState == CItemSprite::kInPlay)
                view.items.push_back({centerOf(node->getBoundingBox()), item->m_velocity * CItemSprite::kSpeed});
            break;
        }
        }
    }
    dropUnseen();
    return view;
}

} // namespace platform::sim
