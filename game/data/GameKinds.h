#pragma once

// The catalogue's kinds. The enumerator names double as keys of "ConfigData" and of the
// text documents. A fixed underlying type keeps any integer read from a document a valid
// value of the enumeration.

enum ENEMY_KINDS : int {
    EK_DEFAULT = 0,
    EK_PLANE02 = 1,
    EK_PLANE03 = 2,
    EK_PLANE04 = 3,
    EK_HELI01 = 4,
    EK_HELI02 = 5,
    EK_AIRMINE = 6,
    EK_ARMOR = 7,
    EK_MINE = 8,
    EK_GHOST = 9,
};

enum ARMY_KINDS : int {
    AK_DEFAULT = 0,
    AK_MISSILEARMY = 1,
    AK_GREENGUN01 = 2,
    AK_GREENGUN02 = 3,
    AK_BATTERY01 = 4,
    AK_BATTERY02 = 5,
    AK_BUNKER01 = 6,
    AK_BUNKER02 = 7,
};

enum PLAYER_KINDS : int {
    PK_DEFAULT = 0,
    PK_HURRICANE = 1,
    PK_WOLFANG = 2,
    PK_EAGLEEYE = 3,
    PK_KINGKONG = 4,
    PK_TITAN = 5,
    PK_GHOST = 6,
    PK_NEXT = 7,
};

enum FLYING_ATTITUDE : int {
    FA_TOP_DIVE = 0,
    FA_LEFT_CROSS = 1,
    FA_RIGHT_CROSS = 2,
    FA_TOPLEFT_DIAGONAL = 3,
    FA_TOPRIGHT_DIAGONAL = 4,
    FA_LEFT_ARC1 = 5,
    FA_RIGHT_ARC1 = 6,
    FA_LEFT_ARC2 = 7,
    FA_RIGHT_ARC2 = 8,
    FA_TOP_ARC1 = 9,
    FA_TOP_ARC2 = 10,
    FA_BOTTOMLEFT_ARC = 11,
    FA_BOTTOMRIGHT_ARC = 12,
    FA_TOPRIGHT_ARC = 13,
    FA_TOPLEFT_ARC = 14,
    FA_HELICOPTER = 16,
    FA_MINELAYER = 17,
    FA_MINE = 18,
    FA_ARMORED = 19,
    FA_RANDOM = 20,
};

constexpr int kEnemyKindCount = 10;
constexpr int kArmyKindCount = 8;
constexpr int kPlayerKindCount = 8;
constexpr int kLevelCount = 9;
// Attitudes 0..14 are the ordinary entries a random draw may give.
constexpr int kOrdinaryAttitudeCount = 15;

// Name of a kind as the documents spell it; "" for a value outside the enumeration.
const char* enemyKindName(int kind);
const char* armyKindName(int kind);
const char* playerKindName(int kind);

// Number of the kind's picture set; 0 for a value outside the enumeration.
int enemyPictureIndex(int kind);
