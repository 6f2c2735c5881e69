#include "game/data/ProgressStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/store/KeyValueStore.h"
#include "game/data/CGlobalData.h"
#include "game/data/ScoreRules.h"

namespace {

struct IntField {
    const char* key;
    int CGlobalData::*member;
};

struct BoolField {
    const char* key;
    bool CGlobalData::*member;
    bool firstRun;
};

struct FloatField {
    const char* key;
    float CGlobalData::*member;
    float firstRun;
};

// Refit points; all start at 0.
constexpr IntField kRefitFields[] = {
    {ProgressStore::kPlayerPoint, &CGlobalData::m_nPlayerPoint},
    {ProgressStore::kPlayerSpeed, &CGlobalData::m_nPlayerSpeed},
    {ProgressStore::kPlayerArmor, &CGlobalData::m_nPlayerArmor},
    {ProgressStore::kPlayerAttack, &CGlobalData::m_nPlayerAttack},
    {ProgressStore::kPlayerBouns, &CGlobalData::m_nPlayerBouns},
};

constexpr BoolField kOptionBools[] = {
    {"Music", &CGlobalData::m_bMusic, true},     {"FX", &CGlobalData::m_bFX, true},
    {"Touch", &CGlobalData::m_bTouch, true},     {"Gravity", &CGlobalData::m_bGravity, false},
    {"Run", &CGlobalData::m_bRun, true},         {"Double", &CGlobalData::m_bDouble, false},
};

constexpr FloatField kOptionFloats[] = {
    {"MusicValue", &CGlobalData::m_fMusicValue, 1.0f},
    {"FXValue", &CGlobalData::m_fFXValue, 1.0f},
    {"Difficulty", &CGlobalData::m_fDifficulty, 1.0f},
};

// Kept after the options: what the first run copies from the members.
constexpr IntField kUnlockFields[] = {
    {ProgressStore::kLevelUnlock, &CGlobalData::m_nLevelUnlock},
    {ProgressStore::kPlaneUnlock, &CGlobalData::m_nPlaneUnlock},
};

// Stock that the first run grants.
constexpr IntField kStockFields[] = {
    {ProgressStore::kSuperBombNum, &CGlobalData::m_nSuperBombNum},
    {ProgressStore::kLifeNumber, &CGlobalData::m_nLifeNumber},
};
constexpr int kFirstRunStock[] = {ProgressStore::kFirstRunSuperBombs, ProgressStore::kFirstRunLives};

std::string numberedKey(const char* format, int number) {
    char key[32];
    std::snprintf(key, sizeof key, format, number);
    return key;
}

// What a stored number outside its range reads as.
enum class Outside { Nearest, Default };

struct IntRange {
    int lo, hi;
    int readDefault;
    Outside outside;
};

struct IntKeyRange {
    const char* key;
    IntRange range;
};

constexpr IntRange count(int hi) { return {0, hi, 0, Outside::Nearest}; }

constexpr int kMaxYear = 9999;
constexpr int kMaxMonth = 12;
constexpr int kMaxDay = 31;
constexpr int kMaxMrdlNum = 7;

constexpr IntKeyRange kIntRanges[] = {
    {ProgressStore::kStarNumber, count(ProgressStore::kMaxStock)},
    {ProgressStore::kPlayerPoint, count(ProgressStore::kMaxStock)},
    {ProgressStore::kPlayerSpeed, count(ProgressStore::kMaxRefitPoints)},
    {ProgressStore::kPlayerArmor, count(ProgressStore::kMaxRefitPoints)},
    {ProgressStore::kPlayerAttack, count(ProgressStore::kMaxRefitPoints)},
    {ProgressStore::kPlayerBouns, count(ProgressStore::kMaxRefitPoints)},
    {ProgressStore::kLevelUnlock, count(CGlobalData::kHighestRecordedUnlock)},
    {ProgressStore::kPlaneUnlock, count(kPlayerKindCount - 1)},
    {ProgressStore::kSuperBombNum, count(ProgressStore::kMaxStock)},
    {ProgressStore::kLifeNumber, count(CGlobalData::kMaxLives)},
    {ProgressStore::kYear, count(kMaxYear)},
    {ProgressStore::kMonth, count(kMaxMonth)},
    {ProgressStore::kDay, count(kMaxDay)},
    {ProgressStore::kMrdlNum, {1, kMaxMrdlNum, 1, Outside::Default}},
    {ProgressStore::kGhostChip, count(ProgressStore::kMaxStock)},
};

// Keys numbered by level: "Level01Point" ... "Level07Point", "Level01Score" ... "Level08Score".
struct NumberedRange {
    const char* format;
    int first, last;
    IntRange range;
};

constexpr NumberedRange kNumberedRanges[] = {
    {"Level%02dPoint", 1, 7, count(ScoreRules::kMaxLevelStars)},
    {"Level%02dScore", 1, 8, count(std::numeric_limits<int>::max())},
};

// A key the game never wrote is still a count: chips are asked for by name.
constexpr IntRange kUnknownKeyRange = count(ProgressStore::kMaxStock);

struct FloatKeyRange {
    const char* key;
    float lo, hi;
};

// "Difficulty" is a factor that starts at 1; ten times is beyond any setting.
constexpr FloatKeyRange kFloatRanges[] = {
    {"MusicValue", 0.0f, 1.0f},
    {"FXValue", 0.0f, 1.0f},
    {"Difficulty", 0.0f, 10.0f},
};
constexpr FloatKeyRange kUnknownFloatRange = {"", 0.0f, 1.0f};

IntRange intRangeOf(std::string_view key) {
    for (const IntKeyRange& k : kIntRanges)
        if (key == k.key) return k.range;
    for (const NumberedRange& n : kNumberedRanges)
        for (int number = n.first; number <= n.last; ++number)
            if (key == numberedKey(n.format, number)) return n.range;
    return kUnknownKeyRange;
}

const FloatKeyRange& floatRangeOf(std::string_view key) {
    for (const FloatKeyRange& k : kFloatRanges)
        if (key == k.key) return k;
    return kUnknownFloatRange;
}

int inRange(int value, const IntRange& range) {
    if (value >= range.lo && value <= range.hi) return value;
    if (range.outside == Outside::Default) return range.readDefault;
    return std::clamp(value, range.lo, range.hi);
}

float inRange(float value, const FloatKeyRange& range) {
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value, range.lo, range.hi);
}

// Every key of the tables, each once.
std::vector<std::string> numericKeys() {
    std::vector<std::string> keys;
    for (const IntKeyRange& k : kIntRanges) keys.emplace_back(k.key);
    for (const NumberedRange& n : kNumberedRanges)
        for (int number = n.first; number <= n.last; ++number) keys.push_back(numberedKey(n.format, number));
    return keys;
}

std::string outOfRangeLine(const engine::KeyValueStore& store, std::string_view key, const std::string& stored,
                           const std::string& used) {
    return "store \"" + store.filePath() + "\": \"" + std::string(key) + "\" holds " + stored +
           ", outside what the game allows; it plays with " + used;
}

} // namespace

std::string ProgressStore::playerOwnKey(int kind) { return numberedKey("PLAYEROWN%02d", kind); }
std::string ProgressStore::levelPointKey(int level) { return numberedKey("Level%02dPoint", level); }
std::string ProgressStore::levelScoreKey(int level) { return numberedKey("Level%02dScore", level); }

void ProgressStore::writeFirstRun(const CGlobalData& data, engine::KeyValueStore& store) {
    for (int kind = 0; kind < kPlayerKindCount; ++kind) store.setBoolForKey(playerOwnKey(kind), kind == PK_DEFAULT);
    store.setIntegerForKey(kStarNumber, 0);
    for (const IntField& f : kRefitFields) store.setIntegerForKey(f.key, 0);
    for (int level = 1; level <= static_cast<int>(data.m_nLevelPoint.size()); ++level)
        store.setIntegerForKey(levelPointKey(level), 0);
    for (const BoolField& f : kOptionBools) store.setBoolForKey(f.key, f.firstRun);
    for (const FloatField& f : kOptionFloats) store.setFloatForKey(f.key, f.firstRun);
    for (int level = 1; level <= static_cast<int>(data.m_nLevelScore.size()); ++level)
        store.setIntegerForKey(levelScoreKey(level), data.m_nLevelScore[level - 1]);
    for (const IntField& f : kUnlockFields) store.setIntegerForKey(f.key, data.*f.member);
    for (std::size_t i = 0; i < std::size(kStockFields); ++i)
        store.setIntegerForKey(kStockFields[i].key, kFirstRunStock[i]);
    store.flush();
}

void ProgressStore::load(CGlobalData& data, const engine::KeyValueStore& store) {
    (void)readInt(store, kStarNumber); // nothing uses it
    for (const IntField& f : kRefitFields) data.*f.member = readInt(store, f.key);
    for (int level = 1; level <= static_cast<int>(data.m_nLevelPoint.size()); ++level)
        data.m_nLevelPoint[level - 1] = readInt(store, levelPointKey(level));
    for (const BoolField& f : kOptionBools) data.*f.member = store.getBoolForKey(f.key, false);
    for (const FloatField& f : kOptionFloats) data.*f.member = readFloat(store, f.key);
    for (int level = 1; level <= static_cast<int>(data.m_nLevelScore.size()); ++level)
        data.m_nLevelScore[level - 1] = readInt(store, levelScoreKey(level));
    for (const IntField& f : kUnlockFields) data.*f.member = readInt(store, f.key);
    for (const IntField& f : kStockFields) data.*f.member = readInt(store, f.key);
}

void ProgressStore::storeRefit(const CGlobalData& data, engine::KeyValueStore& store) {
    for (const IntField& f : kRefitFields) store.setIntegerForKey(f.key, data.*f.member);
}

void ProgressStore::storeOptions(const CGlobalData& data, engine::KeyValueStore& store) {
    for (const BoolField& f : kOptionBools) store.setBoolForKey(f.key, data.*f.member);
    for (const FloatField& f : kOptionFloats) store.setFloatForKey(f.key, data.*f.member);
}

int ProgressStore::readInt(const engine::KeyValueStore& store, std::string_view key) {
    const IntRange range = intRangeOf(key);
    return inRange(store.getIntegerForKey(key, range.readDefault), range);
}

float ProgressStore::readFloat(const engine::KeyValueStore& store, std::string_view key) {
    return inRange(store.getFloatForKey(key, 0.0f), floatRangeOf(key));
}

std::vector<std::string> ProgressStore::outOfRange(const engine::KeyValueStore& store) {
    std::vector<std::string> lines;
    for (const std::string& key : numericKeys()) {
        if (!store.hasKey(key)) continue;
        const int stored = store.getIntegerForKey(key, 0);
        const int used = readInt(store, key);
        if (stored != used) lines.push_back(outOfRangeLine(store, key, std::to_string(stored), std::to_string(used)));
    }
    for (const FloatKeyRange& k : kFloatRanges) {
        if (!store.hasKey(k.key)) continue;
        const float stored = store.getFloatForKey(k.key, 0.0f);
        const float used = readFloat(store, k.key);
        // NaN compares unequal to itself, and so is reported too.
        if (!(stored == used)) lines.push_back(outOfRangeLine(store, k.key, std::to_string(stored), std::to_string(used)));
    }
    return lines;
}
