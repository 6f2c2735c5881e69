#pragma once
#include <array>

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItemSprite;
class Sprite;
} // namespace engine

// The daily sign-in dialog: seven day cards of refit points (odd days) and super bombs (even
// days); only today's card can be collected, once per calendar day.
class MRQDLayer : public engine::Layer {
public:
    static constexpr int kDays = 7;
    static constexpr int kFirstCardTag = 100;
    // Rewards of days 1..7 (the eighth entry is not used).
    static constexpr std::array<int, 8> QiDaoNumber{2, 2, 2, 3, 4, 4, 4, 3};
    static constexpr const char* kPointPicture = "qd_star.png";
    static constexpr const char* kBombPicture = "qd_bomb_blue.png";
    static constexpr float kFlySeconds = 0.5f;
    static constexpr float kFlyScale = 0.75f;

    static engine::RefPtr<MRQDLayer> create();

    bool init() override;

    void getQDCallback(engine::Ref* card);
    void closeCallback(engine::Ref* sender);
    // The dialog takes every touch its buttons leave.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // Day 1..7 of a card tag, and the reward of a day.
    static int dayOfCard(int tag) { return tag - (kFirstCardTag - 1); }
    static int rewardOfDay(int day) { return QiDaoNumber[static_cast<size_t>(day - 1)]; }
    static bool givesPoints(int day) { return day % 2 == 1; }
    // Today's card can be collected: not collected yet today and the next day of the ladder.
    static bool isCollectable(int day);

    engine::MenuItemSprite* card(int day) const { return m_pCards[static_cast<size_t>(day - 1)]; }

    engine::Sprite* m_pBackground = nullptr;
    engine::Menu* m_pMenu = nullptr;
    engine::MenuItemSprite* m_pCloseButton = nullptr;
    std::array<engine::MenuItemSprite*, kDays> m_pCards{};

private:
    void buildCards();
    void grantReward(int day);
    void flyReward(int day, engine::Node* card);
    // Back to the main menu's plane panel, with the dialog gone.
    void leave();
};
