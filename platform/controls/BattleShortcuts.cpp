#include "platform/controls/BattleShortcuts.h"

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/battle/CGameLayer.h"
#include "game/player/CPlayerSprite.h"
#include "platform/controls/ButtonTap.h"

namespace platform {

namespace {

bool usable(const engine::MenuItem* item) { return item && item->isEnabled() && ButtonTap::shown(item); }

} // namespace

CGameLayer* BattleShortcuts::battle() {
    CGameLayer* layer = CGameLayer::getInstance();
    return layer && layer->isRunning() ? layer : nullptr;
}

bool BattleShortcuts::inFlight() {
    const CGameLayer* layer = battle();
    return layer && layer->m_pPlayer && layer->m_pPlayer->m_nState == CPlayerSprite::kActive &&
           !engine::Director::shared().isPaused();
}

bool BattleShortcuts::bomb(engine::EventDispatcher& dispatcher) {
    CGameLayer* layer = battle();
    if (!layer || !usable(layer->m_pBombButton)) return false;
    return ButtonTap::on(dispatcher, layer->m_pBombButton);
}

bool BattleShortcuts::useItem(engine::EventDispatcher& dispatcher) {
    CGameLayer* layer = battle();
    if (!layer) return false;
    if (ButtonTap::shown(layer->m_pHoldItemIcon)) {
        // The icon is picked by the touch's start point, its centre by anchor.
        ButtonTap::at(dispatcher, layer->m_pHoldItemIcon->convertToWorldSpaceAR({0, 0}));
        return true;
    }
    return usable(layer->m_pWuDiButton) && ButtonTap::on(dispatcher, layer->m_pWuDiButton);
}

bool BattleShortcuts::pause(engine::EventDispatcher& dispatcher) {
    CGameLayer* layer = battle();
    return layer && usable(layer->m_pPauseButton) && ButtonTap::on(dispatcher, layer->m_pPauseButton);
}

bool BattleShortcuts::togglePause(engine::EventDispatcher& dispatcher) {
    if (pause(dispatcher)) return true;
    CGameLayer* layer = battle();
    return layer && usable(layer->m_pReturnItem) && ButtonTap::on(dispatcher, layer->m_pReturnItem);
}

} // namespace platform
