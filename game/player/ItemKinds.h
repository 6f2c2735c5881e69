#pragma once

// Power-up kinds; IK_DEFAULT asks an item for a random kind and, in the plane's item list,
// marks a finished entry waiting to be erased.
enum ITEM_KINDS : int {
    IK_DEFAULT = 0,
    IK_HP = 1,
    IK_FIREDEFAULT = 2,
    IK_FIREBALL = 3,
    IK_IRONCURTAIN = 4,
    IK_SHIELDTAKEN = 5,
    IK_TRACKROCKET = 6,
    IK_SUPERGUN = 7,
    IK_LIFE = 8,
    IK_WINGMAN = 9,
    IK_SIDEBULLET = 10,
};
