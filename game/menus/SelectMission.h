#pragma once
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"

// The mission selection: a vertical wheel of bars that repeats the nine levels ten times; the
// middle one of the five bars in view is the chosen level. Locked levels carry a lock and
// cannot be started. Start opens the battle, back the main menu.
class SelectMission : public engine::Layer {
public:
    static constexpr int page_Count = 9;
    static constexpr int view_Count = 10;
    static constexpr int size_Count = page_Count * view_Count;
    static constexpr float height = 85.0f;
    static constexpr int kVisibleBars = 5;
    static constexpr int kLayerTag = 4000;
    static constexpr int kFirstBarTag = 99;
    static constexpr int kMinBarIndex = -3;
    static constexpr int kMaxBarIndex = size_Count - page_Count / 2;
    static constexpr int kEndlessLevel = 8;

    // A new scene holding a new mission selection (tag 4000).
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<SelectMission> create();

    // Level 1..9 shown by bar k.
    static int levelOfBar(int k);
    // Level 1..9 chosen at a scroll position.
    static int levelAtIndex(int barIndex);
    static bool isLevelUnlocked(int level);

    bool init() override;

    void addLock(engine::Sprite* bar);
    void refreshLevelData();
    void toUpCallback(engine::Ref* sender);
    void toDownCallback(engine::Ref* sender);
    void startGameCallback(engine::Ref* sender);
    void backCallback(engine::Ref* sender);
    void onKeyReleased(int keyCode, engine::Event* event) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    int chosenLevel() const { return levelAtIndex(m_nBarIndex); }

    int m_nBarIndex = 0;
    engine::ScrollView* m_pScrollView = nullptr;
    engine::Node* m_pContainer = nullptr;
    std::vector<engine::Sprite*> m_vBars;
    engine::Menu* m_pMenu = nullptr;
    engine::MenuItemSprite* m_pUpArrow = nullptr;
    engine::MenuItemSprite* m_pDownArrow = nullptr;
    engine::MenuItemSprite* m_pStartButton = nullptr;
    engine::MenuItemSprite* m_pBackButton = nullptr;

    // The touch that drags the wheel.
    engine::Vec2 m_touchStart;
    engine::Vec2 m_offsetAtTouch;
    bool m_bTouching = false;

private:
    void buildBackground();
    void buildWheel();
    void buildBar(int k);
    void buildButtons();
    // Arrows, highlight and the animated scroll to the index: what every move of the index ends with.
    void settleWheel();
    engine::Vec2 offsetOfIndex(int barIndex) const;
};
