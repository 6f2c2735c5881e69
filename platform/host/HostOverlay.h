#pragma once
#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class LabelTTF;
class MenuItemSprite;
class Scene;
} // namespace engine

namespace platform {

// What the desktop host shows over the game: a dimmed full-screen panel with a title, a line
// that the host updates (a countdown), and a close button. A modal overlay takes every touch
// and the back key (which closes it, like the button); a notice is drawn only.
class HostOverlay : public engine::Layer {
public:
    static constexpr int kZOrder = 1 << 20;  // above everything the game puts on a scene

    struct Look {
        std::string title;
        std::string line;
        std::string closeText;  // empty: no close button
        bool modal = true;
    };

    // `onClose` runs when the player closes it, `onGone` when it is destroyed (its scene went).
    static engine::RefPtr<HostOverlay> create(const Look& look, std::function<void()> onClose,
                                              std::function<void()> onGone);

    // The scene the overlay belongs on: the one a pending replace or a running fade brings in
    // (so an overlay asked for while the game changes screen stays), else the running one.
    static engine::Scene* targetScene();

    bool initWithLook(const Look& look);

    void setLine(const std::string& text);
    const std::string& line() const;
    engine::MenuItemSprite* closeButton() const { return m_pCloseButton; }
    // The close button's action; also the back key.
    void close();
    // No more call-backs (the host is done with it, or going away).
    void detach() {
        m_onClose = nullptr;
        m_onGone = nullptr;
    }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(int keyCode, engine::Event* event) override;

    HostOverlay(std::function<void()> onClose, std::function<void()> onGone)
        : m_onClose(std::move(onClose)), m_onGone(std::move(onGone)) {}
    ~HostOverlay() override;

private:
    void buildPanel(const Look& look);
    void buildCloseButton(const std::string& text);

    std::function<void()> m_onClose;
    std::function<void()> m_onGone;
    engine::LabelTTF* m_pLine = nullptr;
    engine::MenuItemSprite* m_pCloseButton = nullptr;
};

} // namespace platform
