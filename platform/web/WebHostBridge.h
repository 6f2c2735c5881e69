#pragma once
#include "platform/host/DesktopHostBridge.h"

namespace platform {

// The page's host: the desktop host's simulated videos, interstitials and "more games" notice,
// and its question before leaving; on Quit the page goes back to where the player came from.
class WebHostBridge final : public DesktopHostBridge {
public:
    // Installs it, or with --no-ads the host that skips every call.
    static void installFor(const Options& options);

    void exitGame() override;
    // Times the game asked to leave.
    int exitRequests() const { return m_nExitRequests; }

private:
    int m_nExitRequests = 0;
};

} // namespace platform
