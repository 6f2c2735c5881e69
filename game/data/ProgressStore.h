#pragma once
#include <string>
#include <string_view>
#include <vector>

class CGlobalData;
namespace engine {
class KeyValueStore;
}

// The keys of the progress store and their first-run values, written and read as tables
// over the members of CGlobalData that mirror them.
class ProgressStore {
public:
    static constexpr const char* kIsExisted = "isExisted";
    static constexpr const char* kStarNumber = "StarNumber";
    static constexpr const char* kLevelUnlock = "LevelUnlock";
    static constexpr const char* kPlaneUnlock = "PlaneUnlock";
    static constexpr const char* kSuperBombNum = "SuperBombNum";
    static constexpr const char* kLifeNumber = "LifeNumber";
    static constexpr const char* kPlayerPoint = "PlayerPoint";
    static constexpr const char* kPlayerSpeed = "PlayerSpeed";
    static constexpr const char* kPlayerArmor = "PlayerArmor";
    static constexpr const char* kPlayerAttack = "PlayerAttack";
    static constexpr const char* kPlayerBouns = "PlayerBouns";
    static constexpr const char* kYear = "nYear";
    static constexpr const char* kMonth = "nMonth";
    static constexpr const char* kDay = "nDay";
    static constexpr const char* kMrdlNum = "nMrdlNum";
    static constexpr const char* kGhostChip = "PK_GHOST_CHIP";
    static constexpr const char* kIsToDayGet = "isToDayGet";

    static constexpr int kFirstRunSuperBombs = 3;
    static constexpr int kFirstRunLives = 1;
    // Refit points that any plane can use in one attribute: the highest cap of the roster.
    static constexpr int kMaxRefitPoints = 20;
    // Stock of points, bombs and chips: six digits, far above what play earns.
    static constexpr int kMaxStock = 999999;

    // "PLAYEROWN00" … "PLAYEROWN07".
    static std::string playerOwnKey(int kind);
    // "Level01Point" …, "Level01Score" … for the level number.
    static std::string levelPointKey(int level);
    static std::string levelScoreKey(int level);

    // Every first-run value, in the fixed order; the level scores and unlocks come from
    // the members. Flushes.
    static void writeFirstRun(const CGlobalData& data, engine::KeyValueStore& store);
    // Every mirrored key into its member, with the key's read default.
    static void load(CGlobalData& data, const engine::KeyValueStore& store);
    // The refit points (no flush).
    static void storeRefit(const CGlobalData& data, engine::KeyValueStore& store);
    // The options (no flush).
    static void storeOptions(const CGlobalData& data, engine::KeyValueStore& store);

    // The one way the game reads a number from the store: the key's read default when it is
    // absent, and a stored value outside the range the key's rule allows brought to the
    // nearest end of it (a ladder day outside 1..7 and a NaN read as the default), so no
    // hand-edited file can push arithmetic past the int limits.
    static int readInt(const engine::KeyValueStore& store, std::string_view key);
    static float readFloat(const engine::KeyValueStore& store, std::string_view key);
    // One line for each stored number that readInt or readFloat does not take as it stands.
    static std::vector<std::string> outOfRange(const engine::KeyValueStore& store);
};
