#pragma once
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

// NOTE: stands in for the main menu (CMainUILayer) until that screen exists: the title and one
// start button that flies the current level (level 1 when none was chosen yet).
class MainMenuPlaceholder : public engine::Layer {
public:
    static engine::RefPtr<MainMenuPlaceholder> create();

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    engine::Sprite* startButton() const { return m_pStartButton; }
    void startBattle();

private:
    engine::Sprite* m_pStartButton = nullptr;
};
