#pragma once
#include <functional>

#include "engine/scene/Layer.h"
#include "platform/host/HostOverlay.h"

namespace engine {
class MenuItemSprite;
} // namespace engine

namespace platform {

// The desktop host's question before the game ends: "Quit Tessaro?" with Quit and Keep
// playing (cancel), in the device language, over a dimmed screen. It takes every touch and the
// back key; the back key is cancel. While it is up the director is paused (if it was running),
// so cancel hands the game back exactly as it was.
class QuitConfirmOverlay : public engine::Layer {
public:
    static constexpr int kZOrder = HostOverlay::kZOrder + 1;  // above the host's other overlays

    // `onQuit` runs on Quit; `onGone` when the overlay is destroyed (Cancel, or its scene went).
    static engine::RefPtr<QuitConfirmOverlay> create(std::function<void()> onQuit, std::function<void()> onGone);

    QuitConfirmOverlay(std::function<void()> onQuit, std::function<void()> onGone)
        : m_onQuit(std::move(onQuit)), m_onGone(std::move(onGone)) {}
    ~QuitConfirmOverlay() override;
    bool init() override;

    // The two answers, also the buttons' actions.
    void quit();
    void cancel();

    engine::MenuItemSprite* quitButton() const { return m_pQuitButton; }
    engine::MenuItemSprite* cancelButton() const { return m_pCancelButton; }
    // No more call-backs (the host goes away first).
    void detach() {
        m_onQuit = nullptr;
        m_onGone = nullptr;
    }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(int keyCode, engine::Event* event) override;

private:
    void buildButtons();

    std::function<void()> m_onQuit;
    std::function<void()> m_onGone;
    engine::MenuItemSprite* m_pQuitButton = nullptr;
    engine::MenuItemSprite* m_pCancelButton = nullptr;
    bool m_bPausedHere = false;
};

} // namespace platform
