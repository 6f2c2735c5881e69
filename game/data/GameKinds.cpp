#include "game/data/GameKinds.h"

#include <array>

namespace {

struct EnemyKindInfo {
    const char* name;
    int pictureIndex;
};

constexpr std::array<EnemyKindInfo, kEnemyKindCount> kEnemyKinds{{
    {"EK_DEFAULT", 1},
    {"EK_PLANE02", 2},
    {"EK_PLANE03", 3},
    {"EK_PLANE04", 4},
    {"EK_HELI01", 7},
    {"EK_HELI02", 8},
    {"EK_AIRMINE", 5},
    {"EK_ARMOR", 6},
    {"EK_MINE", 9},
    {"EK_GHOST", 10},
}};

constexpr std::array<const char*, kArmyKindCount> kArmyKindNames{
    "AK_DEFAULT",  "AK_MISSILEARMY", "AK_GREENGUN01", "AK_GREENGUN02",
    "AK_BATTERY01", "AK_BATTERY02",  "AK_BUNKER01",   "AK_BUNKER02",
};

constexpr std::array<const char*, kPlayerKindCount> kPlayerKindNames{
    "PK_DEFAULT", "PK_HURRICANE", "PK_WOLFANG", "PK_EAGLEEYE",
    "PK_KINGKONG", "PK_TITAN",    "PK_GHOST",   "PK_NEXT",
};

template <typename Table>
bool inTable(const Table& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < table.size();
}

} // namespace

const char* enemyKindName(int kind) { return inTable(kEnemyKinds, kind) ? kEnemyKinds[kind].name : ""; }

const char* armyKindName(int kind) { return inTable(kArmyKindNames, kind) ? kArmyKindNames[kind] : ""; }

const char* playerKindName(int kind) {
    return inTable(kPlayerKindNames, kind) ? kPlayerKindNames[kind] : "";
}

int enemyPictureIndex(int kind) { return inTable(kEnemyKinds, kind) ? kEnemyKinds[kind].pictureIndex : 0; }
