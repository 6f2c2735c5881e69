#pragma once
#include "engine/base/Geometry.h"

// One enumeration names both a bullet's look (the creation argument) and its motion (mKind).
enum BULLET_KINDS : int {
    BT_DEFAULT = 0,
    BT_BULLET02 = 1,
    BT_BULLET03 = 2,
    BT_BULLET04 = 3,
    BT_FIREBALL = 4,
    BT_TRACKROCKET = 5,
    BT_SUPERGUN = 6,
    BT_LASER = 7,
    BT_THUNDERBALL = 8,
    BT_BULLET10 = 9,
    BT_SINBALL01 = 10,
    BT_SINBALL02 = 11,
    BT_CRESCENT01 = 12,
    BT_CRESCENT02 = 13,
    BT_BULLET15 = 14,
};

// How a bullet moves and how hard it hits; copied into the bullet.
struct BULLET_DATA {
    BULLET_KINDS mKind = BT_DEFAULT;
    float mSpeed = 900.0f;                   // points per second; also the sine frequency source
    engine::Vec2 mDirection{0.0f, 1.0f};     // unit vector, y up
    int mAttack = 10;
    float mParam = 0.0f;                     // sine amplitude (10, 11) or crescent drift (12, 13)
};
