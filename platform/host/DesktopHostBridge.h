#pragma once
#include <string>

#include "game/services/HostBridge.h"
#include "platform/Options.h"

namespace platform {

class HostOverlay;
class QuitConfirmOverlay;

// The host of the desktop game. Rewarded videos and interstitials are simulated by overlays
// drawn over the running scene: a video counts down and, watched to the end, answers
// closeRewordAD with 1; closed early it answers 0; either way exactly once. A video is
// reported ready a few seconds after start and again after each video. More games shows a
// short notice; exit asks first (QuitConfirmOverlay) and ends the runtime on Quit. The host keeps its own clock, advanced by every logic
// step also while the game is paused (the battle pauses under its offers).
class DesktopHostBridge : public HostBridge {
public:
    static constexpr float kReadyDelay = 3.0f;
    static constexpr float kVideoSeconds = 5.0f;
    static constexpr float kInterstitialSeconds = 3.0f;
    static constexpr float kNoticeSeconds = 2.0f;

    enum class Show { None, Video, Interstitial, Notice };

    // The host for these options: with --no-ads the one that skips every call. Hooks the
    // host's clock to the runtime's steps.
    static void installFor(const Options& options);
    // The installed desktop host, or null.
    static DesktopHostBridge* installed();

    DesktopHostBridge();
    ~DesktopHostBridge() override;

    void showAdvertisment() override;
    void moreGame() override;
    void exitGame() override;
    void showRewordAD() override;

    void tick(float dt);

    Show showing() const { return m_show; }
    HostOverlay* overlay() const { return m_pOverlay; }
    // The quit question while it is up, else null.
    QuitConfirmOverlay* quitQuestion() const { return m_pQuitQuestion; }
    // Seconds until the next ready report; negative when none is due.
    float readyIn() const { return m_fReadyIn; }
    // The player closes what is shown (the overlay's button).
    void closeByPlayer();

private:
    void open(Show kind, float seconds);
    // Takes the overlay down; a video then answers, and the next one is announced later.
    void finish(bool watched);
    void updateCountdown();
    bool overlayStillShown() const;
    void takeDownOverlay();
    void askBeforeQuitting();

    Show m_show = Show::None;
    float m_fRemaining = 0.0f;
    float m_fReadyIn = kReadyDelay;
    // Owned by the scene it is drawn on; forgets itself here when it is destroyed.
    HostOverlay* m_pOverlay = nullptr;
    QuitConfirmOverlay* m_pQuitQuestion = nullptr;  // the same, for the quit question
};

} // namespace platform
