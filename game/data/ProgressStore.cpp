#include "game/data/ProgressStore.h"

#include <cstdio>

#include "engine/store/KeyValueStore.h"
#include "game/data/CGlobalData.h"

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
    {"PlayerPoint", &CGlobalData::m_nPlayerPoint}, {"PlayerSpeed", &CGlobalData::m_nPlayerSpeed},
    {"PlayerArmor", &CGlobalData::m_nPlayerArmor}, {"PlayerAttack", &CGlobalData::m_nPlayerAttack},
    {"PlayerBouns", &CGlobalData::m_nPlayerBouns},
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
    (void)store.getIntegerForKey(kStarNumber, 0); // nothing uses it
    for (const IntField& f : kRefitFields) data.*f.member = store.getIntegerForKey(f.key, 0);
    for (int level = 1; level <= static_cast<int>(data.m_nLevelPoint.size()); ++level)
        data.m_nLevelPoint[level - 1] = store.getIntegerForKey(levelPointKey(level), 0);
    for (const BoolField& f : kOptionBools) data.*f.member = store.getBoolForKey(f.key, false);
    for (const FloatField& f : kOptionFloats) data.*f.member = store.getFloatForKey(f.key, 0.0f);
    for (int level = 1; level <= static_cast<int>(data.m_nLevelScore.size()); ++level)
        data.m_nLevelScore[level - 1] = store.getIntegerForKey(levelScoreKey(level), 0);
    for (const IntField& f : kUnlockFields) data.*f.member = store.getIntegerForKey(f.key, 0);
    for (const IntField& f : kStockFields) data.*f.member = store.getIntegerForKey(f.key, 0);
}

void ProgressStore::storeRefit(const CGlobalData& data, engine::KeyValueStore& store) {
    for (const IntField& f : kRefitFields) store.setIntegerForKey(f.key, data.*f.member);
}

void ProgressStore::storeOptions(const CGlobalData& data, engine::KeyValueStore& store) {
    for (const BoolField& f : kOptionBools) store.setBoolForKey(f.key, data.*f.member);
    for (const FloatField& f : kOptionFloats) store.setFloatForKey(f.key, data.*f.member);
}
