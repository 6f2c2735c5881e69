#pragma once
#include <span>

#include "engine/base/Geometry.h"
#include "game/data/GameKinds.h"
#include "game/player/ItemKinds.h"
#include "game/projectiles/BulletKinds.h"

// One bullet of a main-gun volley: its look and motion, where it leaves (factors of the new
// bullet's own width and height, added to the plane's position), its direction and mParam.
struct WEAPON_SHOT {
    // How the direction is chosen: a fixed vector (normalised before use), or the swing of
    // PK_KINGKONG with its x as is (+1) or negated (-1).
    enum Aim { Fixed, Swing, SwingMirrored };

    BULLET_KINDS mLook;
    BULLET_KINDS mMotion;
    double mWidthFactor;
    double mHeightFactor;
    Aim mAim;
    engine::Vec2 mDirection;
    float mParam;
};

// The volley of one plane kind at one power level.
struct WEAPON_PATTERN {
    PLAYER_KINDS mKind;
    int mPowerLevel;
    float mSpeed;
    std::span<const WEAPON_SHOT> mShots;
};

// A weapon an item gives: look (= motion), speed, and damage at bonus attack 0.
struct ITEM_WEAPON {
    BULLET_KINDS mLook;
    float mSpeed;
    int mBaseDamage;
};

// The main guns of every plane at power levels 0, 1 and 2, as one table.
class WeaponPatterns {
public:
    // The pattern, or null for a kind without a gun (PK_NEXT) or a level outside 0..2.
    static const WEAPON_PATTERN* find(int powerLevel, PLAYER_KINDS kind);
    // The whole table (tests, tools).
    static std::span<const WEAPON_PATTERN> all();
    // The weapon of an item kind, or null for a kind without one.
    static const ITEM_WEAPON* itemWeapon(ITEM_KINDS kind);
    // The unit direction of `shot` at gun time `fireClock` (seconds the gun has run).
    static engine::Vec2 directionOf(const WEAPON_SHOT& shot, float fireClock);
};
