/*
 * Holds the guns' volleys as constant data and looks them up, so a gun is changed by editing rows,
 * not code. The small builders fill one shot array per volley, and kPatterns ties each array to a
 * plane kind, a power level and a speed. The path through it is find for the row, then directionOf
 * for each of its shots at the current gun time. Item weapons sit in a separate table keyed by
 * item kind. No function here keeps state.
 */
#include "game/player/WeaponPatterns.h"

#include <array>
#include <cmath>

namespace {

using Shot = WEAPON_SHOT;
constexpr engine::Vec2 kUp{0.0f, 1.0f};
constexpr float kMainSpeed = 900.0f;
constexpr float kHurricaneSpeed = 450.0f;
constexpr float kSlowSpeed = 500.0f;

// Shorthands for the rows below.
constexpr Shot up(BULLET_KINDS look, BULLET_KINDS motion, double kx, double ky, float param = 0.0f) {
    return {look, motion, kx, ky, Shot::Fixed, kUp, param};
}
// The direction may have any length but zero, since directionOf normalises it. For example (0.7,
// 3.732) leans atan(0.7 / 3.732), about 10.6 degrees, to the right of straight up.
constexpr Shot aimed(BULLET_KINDS look, BULLET_KINDS motion, double kx, double ky, float dx, float dy) {
    return {look, motion, kx, ky, Shot::Fixed, {dx, dy}, 0.0f};
}
constexpr Shot swing(double kx, double ky) {
    return {BT_BULLET10, BT_BULLET10, kx, ky, Shot::Swing, kUp, 1.0f};
}
constexpr Shot mirrored(double kx, double ky) {
    return {BT_BULLET10, BT_BULLET10, kx, ky, Shot::SwingMirrored, kUp, 1.0f};
}
// The width factor is 0 because CBullet swings the ball about its starting x. One wave takes about
// 360 points of flight: at speed 450 the period is 360 / 450 = 0.8 s.
constexpr Shot sine(BULLET_KINDS kind, float amplitude) { return up(kind, kind, 0.0, 0.99, amplitude); }
// CBullet moves a crescent sideways each frame by its age times the drift, BT_CRESCENT01 to the
// right and BT_CRESCENT02 to the left. With drift 7 that is 3.5 points a frame at age 0.5 s, so
// the path bends outward more and more.
constexpr Shot crescent(BULLET_KINDS kind, double kx, float drift) { return up(kind, kind, kx, 1.5, drift); }

// ---- power level 0
constexpr std::array kDefault0{up(BT_DEFAULT, BT_DEFAULT, -0.25, 0.99), up(BT_DEFAULT, BT_DEFAULT, 0.25, 0.99)};
constexpr std::array kHurricane0{sine(BT_SINBALL01, 45), sine(BT_SINBALL02, 45)};
constexpr std::array kWolfang0{up(BT_LASER, BT_DEFAULT, -0.5, 1.2), up(BT_LASER, BT_DEFAULT, 0.5, 1.2)};
constexpr std::array kEagleEye0{crescent(BT_CRESCENT01, 0.5, 1), crescent(BT_CRESCENT02, -0.5, 1)};
constexpr std::array kKingKong0{swing(0.5, 1.5), mirrored(-0.5, 1.5)};
constexpr std::array kTitan0{up(BT_DEFAULT, BT_DEFAULT, -0.5, 0.99), up(BT_DEFAULT, BT_DEFAULT, 0.5, 0.99)};

// ---- power level 1
constexpr std::array kDefault1{
    up(BT_DEFAULT, BT_DEFAULT, -0.25, 0.99), up(BT_DEFAULT, BT_DEFAULT, 0.25, 0.99),
    up(BT_DEFAULT, BT_DEFAULT, -0.75, 0.66), up(BT_DEFAULT, BT_DEFAULT, 0.75, 0.66)};
constexpr std::array kHurricane1{sine(BT_SINBALL01, 90), sine(BT_SINBALL02, 90),
                                 sine(BT_SINBALL01, 45), sine(BT_SINBALL02, 45)};
constexpr std::array kWolfang1{
    up(BT_LASER, BT_DEFAULT, -0.5, 1.2), up(BT_LASER, BT_DEFAULT, 0.5, 1.2),
    aimed(BT_LASER, BT_DEFAULT, -0.5, 0.9, -0.7f, 3.732f), aimed(BT_LASER, BT_DEFAULT, 0.5, 0.9, 0.7f, 3.732f)};
constexpr std::array kEagleEye1{crescent(BT_CRESCENT01, 0.5, 1), crescent(BT_CRESCENT02, -0.5, 1),
                                crescent(BT_CRESCENT01, 0.5, 7), crescent(BT_CRESCENT02, -0.5, 7)};
constexpr std::array kKingKong1{swing(-0.5, 1.5), swing(1.5, 1.5), mirrored(0.5, 1.5), mirrored(-1.5, 1.5)};
constexpr std::array kTitan1{
    up(BT_DEFAULT, BT_DEFAULT, -0.5, 0.99), up(BT_DEFAULT, BT_DEFAULT, 0.5, 0.99),
    aimed(BT_DEFAULT, BT_DEFAULT, -0.5, 0.66, -0.8f, 3.732f), aimed(BT_DEFAULT, BT_DEFAULT, 0.5, 0.66, 0.8f, 3.732f)};

// ---- power level 2
constexpr std::array kDefault2{
    up(BT_BULLET02, BT_DEFAULT, -0.25, 0.99), up(BT_BULLET02, BT_DEFAULT, 0.25, 0.99),
    up(BT_BULLET02, BT_DEFAULT, -0.75, 0.66), up(BT_BULLET02, BT_DEFAULT, 0.75, 0.66),
    up(BT_BULLET02, BT_DEFAULT, -1.25, 0.33), up(BT_BULLET02, BT_DEFAULT, 1.25, 0.33)};
// All six balls leave from one point, and the amplitudes 45, 90 and 150 spread them. The two kinds
// swing in opposite directions, so each pair stays symmetric.
constexpr std::array kHurricane2{sine(BT_SINBALL01, 45), sine(BT_SINBALL02, 45), sine(BT_SINBALL01, 90),
                                 sine(BT_SINBALL02, 90), sine(BT_SINBALL01, 150), sine(BT_SINBALL02, 150)};
constexpr std::array kWolfang2{
    aimed(BT_LASER, BT_DEFAULT, -1.25, 1.2, -0.7f, 2.5f), aimed(BT_LASER, BT_DEFAULT, -0.25, 1.2, -0.4f, 2.5f),
    up(BT_LASER, BT_DEFAULT, -0.5, 0.9), up(BT_LASER, BT_DEFAULT, 0.5, 0.9),
    aimed(BT_LASER, BT_DEFAULT, 0.25, 1.2, 0.4f, 2.5f), aimed(BT_LASER, BT_DEFAULT, 1.25, 1.2, 0.7f, 2.5f)};
constexpr std::array kEagleEye2{crescent(BT_CRESCENT01, 0.5, 1), crescent(BT_CRESCENT02, -0.5, 1),
                                crescent(BT_CRESCENT01, 0.5, 7), crescent(BT_CRESCENT02, -0.5, 7),
                                crescent(BT_CRESCENT01, 0.5, 12), crescent(BT_CRESCENT02, -0.5, 12)};
// Each swing entry has a mirrored one at the negated width factor, such as 2.5 and -2.5, which
// keeps the volley symmetric about the plane while it sways.
constexpr std::array kKingKong2{swing(0.5, 1.5), swing(2.5, 1.5), swing(-1.5, 1.5),
                                mirrored(-0.5, 1.5), mirrored(-2.5, 1.5), mirrored(1.5, 1.5)};
constexpr std::array kTitan2{
    aimed(BT_BULLET02, BT_DEFAULT, -1.25, 0.66, -0.8f, 2.5f), aimed(BT_BULLET02, BT_DEFAULT, -0.25, 0.66, -0.5f, 2.5f),
    up(BT_BULLET02, BT_DEFAULT, -0.5, 0.99), up(BT_BULLET02, BT_DEFAULT, 0.5, 0.99),
    aimed(BT_BULLET02, BT_DEFAULT, 0.25, 0.66, 0.5f, 2.5f), aimed(BT_BULLET02, BT_DEFAULT, 1.25, 0.66, 0.8f, 2.5f)};
// The directions of kTitan2 with the BT_DEFAULT look, and with the outer pair starting just below
// the plane's position (-0.099 of a bullet height instead of 0.66).
constexpr std::array kGhost2{
    aimed(BT_DEFAULT, BT_DEFAULT, -1.25, -0.099, -0.8f, 2.5f), aimed(BT_DEFAULT, BT_DEFAULT, -0.25, 0.66, -0.5f, 2.5f),
    up(BT_DEFAULT, BT_DEFAULT, -0.5, 0.99), up(BT_DEFAULT, BT_DEFAULT, 0.5, 0.99),
    aimed(BT_DEFAULT, BT_DEFAULT, 0.25, 0.66, 0.5f, 2.5f), aimed(BT_DEFAULT, BT_DEFAULT, 1.25, -0.099, 0.8f, 2.5f)};

// One row for each of seven kinds at each of three levels. find takes the first match, so it would
// never return a second row for the same pair. mShots only views its array, which must therefore
// outlive the table, as the constants above do.
const std::array kPatterns{
    WEAPON_PATTERN{PK_DEFAULT, 0, kMainSpeed, kDefault0},
    WEAPON_PATTERN{PK_HURRICANE, 0, kHurricaneSpeed, kHurricane0},
    WEAPON_PATTERN{PK_WOLFANG, 0, kMainSpeed, kWolfang0},
    WEAPON_PATTERN{PK_EAGLEEYE, 0, kSlowSpeed, kEagleEye0},
    WEAPON_PATTERN{PK_KINGKONG, 0, kSlowSpeed, kKingKong0},
    WEAPON_PATTERN{PK_TITAN, 0, kMainSpeed, kTitan0},
    WEAPON_PATTERN{PK_GHOST, 0, kMainSpeed, kTitan0},

    WEAPON_PATTERN{PK_DEFAULT, 1, kMainSpeed, kDefault1},
    WEAPON_PATTERN{PK_HURRICANE, 1, kHurricaneSpeed, kHurricane1},
    WEAPON_PATTERN{PK_WOLFANG, 1, kMainSpeed, kWolfang1},
    WEAPON_PATTERN{PK_EAGLEEYE, 1, kSlowSpeed, kEagleEye1},
    WEAPON_PATTERN{PK_KINGKONG, 1, kSlowSpeed, kKingKong1},
    WEAPON_PATTERN{PK_TITAN, 1, kMainSpeed, kTitan1},
    WEAPON_PATTERN{PK_GHOST, 1, kMainSpeed, kTitan1},

    WEAPON_PATTERN{PK_DEFAULT, 2, kMainSpeed, kDefault2},
    WEAPON_PATTERN{PK_HURRICANE, 2, kHurricaneSpeed, kHurricane2},
    WEAPON_PATTERN{PK_WOLFANG, 2, kMainSpeed, kWolfang2},
    WEAPON_PATTERN{PK_EAGLEEYE, 2, kSlowSpeed, kEagleEye2},
    WEAPON_PATTERN{PK_KINGKONG, 2, kSlowSpeed, kKingKong2},
    WEAPON_PATTERN{PK_TITAN, 2, kMainSpeed, kTitan2},
    WEAPON_PATTERN{PK_GHOST, 2, kMainSpeed, kGhost2},
};

// The sway of PK_KINGKONG: at most 6.49 degrees either side, a period of 2 s.
constexpr double kSwingRate = 3.14;
constexpr double kSwingWidth = 0.113;
constexpr float kSwingUp = 0.993f;

struct ItemWeaponRow {
    ITEM_KINDS kind;
    ITEM_WEAPON weapon;
};
constexpr std::array kItemWeapons{
    ItemWeaponRow{IK_FIREBALL, {BT_FIREBALL, 600.0f, 20}},
    ItemWeaponRow{IK_TRACKROCKET, {BT_TRACKROCKET, 700.0f, 200}},
    ItemWeaponRow{IK_SUPERGUN, {BT_SUPERGUN, 1000.0f, 10}},
    ItemWeaponRow{IK_WINGMAN, {BT_DEFAULT, 700.0f, 30}},
    ItemWeaponRow{IK_SIDEBULLET, {BT_DEFAULT, 700.0f, 100}},
};

} // namespace

// The result points into the constant table, so it stays valid and must not be freed.
const ITEM_WEAPON* WeaponPatterns::itemWeapon(ITEM_KINDS kind) {
    for (const auto& row : kItemWeapons)
        if (row.kind == kind) return &row.weapon;
    return nullptr;
}

// Both keys must match. A level such as 3 or -1 is not clamped but gives null, so the result needs
// a check before use.
const WEAPON_PATTERN* WeaponPatterns::find(int powerLevel, PLAYER_KINDS kind) {
    for (const auto& pattern : kPatterns)
        if (pattern.mPowerLevel == powerLevel && pattern.mKind == kind) return &pattern;
    return nullptr;
}

std::span<const WEAPON_PATTERN> WeaponPatterns::all() { return kPatterns; }

engine::Vec2 WeaponPatterns::directionOf(const WEAPON_SHOT& shot, float fireClock) {
    if (shot.mAim == WEAPON_SHOT::Fixed) return shot.mDirection.normalized();
    // At fireClock 0 the sine is 0 and the shot goes straight up. At 0.5 s it is about 1, giving
    // (0.113, 0.993), the farthest lean: to the right for Swing, to the left for SwingMirrored.
    const float s = static_cast<float>(std::sin(kSwingRate * fireClock) * kSwingWidth);
    const engine::Vec2 dir = engine::Vec2{s, kSwingUp}.normalized();
    return shot.mAim == WEAPON_SHOT::Swing ? dir : engine::Vec2{-dir.x, dir.y};
}
