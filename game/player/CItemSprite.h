#pragma once
#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/player/ItemKinds.h"

class CPlayerSprite;

// A collectible power-up on the battle layer: it bounces inside the window below the HUD bar
// for 10 s, shrinking every 2 s, and is collected by touching the player's plane, which applies
// its effect, raises its pick-up label and plays the item sound.
class CItemSprite : public engine::Sprite {
public:
    // Life states (m_nState).
    static constexpr int kConstructed = 0;
    static constexpr int kInPlay = 1;
    static constexpr int kRemoving = 2;

    static constexpr float kLifeSeconds = 10.0f;
    static constexpr float kShrinkSeconds = 2.0f;
    static constexpr float kSpeed = 300.0f;      // times the direction factors
    static constexpr float kDirection = 0.75f;   // each factor is +0.75 or -0.75
    static constexpr float kHudHeight = 60.0f;   // top band outside the bounce area
    static constexpr int kRepair = 10;           // hit points of IK_HP
    static constexpr float kEffectSeconds = 10.0f;
    static constexpr int kRocketStockForHP = 30; // above this a drawn rocket becomes IK_HP
    static constexpr float kLifeToPower = 0.98f; // a drawn IK_LIFE below this draw is IK_FIREDEFAULT

    // A new item, not yet placed, already updating; IK_DEFAULT draws a random kind. The caller
    // places it and adds it to the battle layer at z 42.
    static engine::RefPtr<CItemSprite> createItem(ITEM_KINDS kind);

    // The frame pattern of a kind's animation and its pick-up label kind; "" and -1 for a kind
    // without either.
    static const char* framePatternOf(ITEM_KINDS kind);
    static int labelKindOf(ITEM_KINDS kind);

    void createSprite(ITEM_KINDS kind);
    void randomItem();
    void itemUpdate(float dt);
    void collisionLogic();
    void onEnter() override;

    ITEM_KINDS getKind() const { return m_nKind; }

    engine::Size m_winSize;
    engine::SpriteFrameCache* m_pFrameCache = nullptr;
    int m_nState = kConstructed;
    ITEM_KINDS m_nKind = IK_DEFAULT;
    float m_fAge = 0.0f;
    int m_nShrinkStep = 0;
    engine::Vec2 m_velocity;

private:
    void age(float dt);
    void move(float dt);
    // The first live player plane among the parent's children whose box meets this item's.
    CPlayerSprite* touchingPlane() const;
    void applyEffect(CPlayerSprite& plane) const;
    void showLabel() const;
};
