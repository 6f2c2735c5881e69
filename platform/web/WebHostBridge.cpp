#include "platform/web/WebHostBridge.h"

#include <memory>

#include "engine/scene/Director.h"
#include "game/app/CMainUIScene.h"

namespace platform {

void WebHostBridge::installFor(const Options& options) {
    // The desktop host's install also hooks the host clock to the steps; the hook finds
    // whichever desktop-style host is installed.
    DesktopHostBridge::installFor(options);
    if (!options.noAds) HostBridge::install(std::make_unique<WebHostBridge>());
}

void WebHostBridge::exitGame() {
    ++m_nExitRequests;
    engine::Director::shared().replaceScene(CMainUIScene::scene());
}

} // namespace platform
