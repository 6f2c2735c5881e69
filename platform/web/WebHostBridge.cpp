#include "platform/web/WebHostBridge.h"

#include <memory>


namespace platform {

void WebHostBridge::installFor(const Options& options) {
    // The desktop host's install also hooks the host clock to the steps; the hook finds
    // whichever desktop-style host is installed.
    DesktopHostBridge::installFor(options);
    if (!options.noAds) HostBridge::install(std::make_unique<WebHostBridge>());
}

void WebHostBridge::exitGame() {
    ++m_nExitRequests;
    DesktopHostBridge::exitGame();
}

} // namespace platform
