/*
 * Keeps the game's tables, saved progress and running level score in one object built on first
 * use. Construction writes first-run values if the store has none, loads the progress, then reads
 * the configuration and text documents and fills the tables. Lookups by kind return a copied row
 * with level or refit effects added. During a level, scores and tallies build up in memory; at its
 * end countCurLevelReward turns them into pending rewards, convertRewardScore pays these out step
 * by step, and setRewardByLevel stores the result. resetLevelScore clears the tallies, so it must
 * not run before the rewards are counted.
 */
#include "game/data/CGlobalData.h"

#include <algorithm>
#include <memory>

#include "engine/assets/FileUtils.h"
#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/Music.h"
#include "game/data/ConfigReader.h"
#include "game/data/JsonFields.h"
#include "game/data/LocalDate.h"
#include "game/data/LocalText.h"
#include "game/data/ProgressStore.h"
#include "game/data/SafeMath.h"
#include "game/data/ScheduleBuilder.h"
#include "game/data/ScoreRules.h"

// These statics live outside the singleton, so replacing the object does not touch them;
// resetForTests puts them back by hand, and a new static needs a line there too.
int CGlobalData::diaoLuoChip = 0;
bool CGlobalData::isRewordADOK = false;
int CGlobalData::sg_nYear = 0;
int CGlobalData::sg_nMonth = 0;
int CGlobalData::sg_nDay = 0;
int CGlobalData::sg_nMrdlNum = 1;

namespace {

// The slot is a function-local static, so it exists whenever it is first asked for. getSingleton
// and resetForTests share it and it owns the object.
std::unique_ptr<CGlobalData>& instanceSlot() {
    static std::unique_ptr<CGlobalData> instance;
    return instance;
}

// Refit bounds of the roster, in kind order.
struct RosterRow {
    int baseArmor, baseAttack, baseBonus;
    int maxArmor, maxAttack, maxBonus;
};

// The row position is the kind's value, since initAllPlayersData reads kRoster[kind]. A kind added
// without a row would get all zeros, and its caps of 0 would hold every refit bonus at 0.
constexpr RosterRow kRoster[kPlayerKindCount] = {
    {1, 1, 1, 10, 10, 10}, // PK_DEFAULT
    {1, 3, 1, 12, 14, 12}, // PK_HURRICANE
    {6, 1, 1, 18, 12, 14}, // PK_WOLFANG
    {4, 4, 4, 14, 16, 16}, // PK_EAGLEEYE
    {2, 2, 9, 16, 18, 18}, // PK_KINGKONG
    {7, 7, 7, 20, 20, 20}, // PK_TITAN
    {7, 7, 7, 20, 20, 20}, // PK_GHOST
    {7, 7, 7, 20, 20, 20}, // PK_NEXT
};

// The store's refit points are read up to the highest cap, which must hold every plane's.
constexpr bool capsWithinStoredRange() {
    for (const RosterRow& row : kRoster)
        if (std::max({row.maxArmor, row.maxAttack, row.maxBonus}) > ProgressStore::kMaxRefitPoints) return false;
    return true;
}
// Raising a cap above ProgressStore::kMaxRefitPoints stops the build here. The highest cap now is
// 20, so the stored range must reach at least that.
static_assert(capsWithinStoredRange());

constexpr int kRosterSpeed = 750;
constexpr int kRosterAttack = 5;
constexpr int kRosterHealth = 100;
constexpr float kSpeedPerPoint = 450.0f;
constexpr float kSpeedPointFactor = 0.05f;
constexpr float kHealthPerLevel = 0.2f;

// min(base + points, cap) without overflow for any stored points.
int refitted(int base, int points, int cap) {
    // The sum is formed in 64 bits before it is capped. Base 3 with 12 points and cap 14 gives
    // min(15, 14) = 14.
    return clampToInt(std::min<int64_t>(int64_t{base} + points, cap));
}

// With duplicate kinds the first record wins. An unknown kind gives a default-constructed record
// rather than an error, so callers can't tell it from a real row by the return alone.
template <typename Record>
Record firstOfKind(const std::vector<Record>& records, int kind) {
    auto it = std::find_if(records.begin(), records.end(), [kind](const Record& r) { return r.mKind == kind; });
    return it == records.end() ? Record{} : *it;
}

bool validTally(const std::vector<int>& tally, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < tally.size();
}

// An index outside the tally is dropped without a trace, and a full counter stays at its maximum
// instead of wrapping.
void bump(std::vector<int>& tally, int index) {
    if (validTally(tally, index)) tally[index] = saturatingAdd(tally[index], 1);
}

bool validPlayerKind(int kind) { return kind >= 0 && kind < kPlayerKindCount; }

} // namespace

// ---------------------------------------------------------------- lifetime

CGlobalData* CGlobalData::getSingleton() {
    // The slot is filled only after the constructor has returned. Code that runs during
    // construction must therefore work on the object it is given; calling getSingleton there would
    // find the slot empty and start a second construction.
    auto& slot = instanceSlot();
    if (!slot) slot = std::make_unique<CGlobalData>(engine::KeyValueStore::shared(), engine::FileUtils::shared());
    return slot.get();
}

CGlobalData* CGlobalData::resetForTests(const std::string& storeDir, const std::string& resourceDir) {
    return resetForTests(storeDir, std::vector<std::string>{resourceDir});
}

CGlobalData* CGlobalData::resetForTests(const std::string& storeDir, const std::vector<std::string>& searchPaths) {
    auto& slot = instanceSlot();
    slot.reset(); // it points into the shared store, which is reopened next
    engine::KeyValueStore::setSharedDirectory(storeDir);
    engine::KeyValueStore::resetShared();
    diaoLuoChip = 0;
    isRewordADOK = false;
    sg_nYear = sg_nMonth = sg_nDay = 0;
    sg_nMrdlNum = 1;
    // This object lives only until the function returns, so neither the constructor nor the
    // loaders may keep a reference to it. The store is different: its address is kept in
    // m_pUserDefault.
    engine::FileUtils files;
    files.setSearchPaths(searchPaths);
    slot = std::make_unique<CGlobalData>(engine::KeyValueStore::shared(), files);
    return slot.get();
}

// The order matters: first-run values must be in the store before loadProData reads them, and
// loadConfig must come before setLevelData, setEnemyData and setArmyData, which all read
// m_configDoc. The store is borrowed, not owned, and must outlive this object.
CGlobalData::CGlobalData(engine::KeyValueStore& store, const engine::FileUtils& files) : m_pUserDefault(&store) {
    fillTallies();
    if (!store.getBoolForKey(ProgressStore::kIsExisted, false)) {
        initProData();
        // The marker is set after the values, so a first run that breaks off before this point is
        // done again in full at the next start.
        store.setBoolForKey(ProgressStore::kIsExisted, true);
        store.flush();
    }
    for (const std::string& line : ProgressStore::outOfRange(store)) engine::Log::warning(line);
    loadProData();
    loadConfig(files);
    initAllPlayersData();
    loadLocalString(files);
    setLevelData();
    setEnemyData();
    setArmyData();
    m_nScore = 0;
    Music::setEffectVolume(Music::kEffectVolumeOn);
    Music::setBackgroundMusicVolume(Music::kMusicVolumeOn);
}

CGlobalData::~CGlobalData() = default;

// ---------------------------------------------------------------- catalogue

namespace {

// Reads one of our documents into `doc`; a document that is missing or does not read leaves it
// empty and says so in the log.
void loadDocument(const engine::FileUtils& files, const char* name, rapidjson::Document& doc) {
    std::string text;
    std::string failure;
    if (!files.readResource(name, CGlobalData::kMaxDocumentBytes, text, failure)) {
        // This only rewords the log entry, so that an absent document and an empty one read the
        // same. It depends on the exact text readResource reports.
        if (failure == "no such file") failure = "missing or empty";
    } else if (text.empty()) {
        failure = "missing or empty";
    } else if (JsonFields::parse(text, doc, failure)) {
        return;
    }
    // Reached on every failure, since only a successful parse returns above. Whatever a broken
    // document left behind is dropped, and later IsObject checks then see a null value.
    doc.SetNull();
    engine::Log::warning("document \"" + std::string(name) + "\" not read: " + failure);
}

} // namespace

void CGlobalData::loadConfig(const engine::FileUtils& files) { loadDocument(files, "ConfigData", m_configDoc); }

void CGlobalData::setLevelData() {
    const auto levels = ConfigReader::readLevels(m_configDoc);
    // Rows are appended, not replaced, here and in setEnemyData and setArmyData, so each is meant
    // to run once per object; a second call would double the table.
    m_vLevelData.insert(m_vLevelData.end(), levels.begin(), levels.end());
}

void CGlobalData::setEnemyData() {
    const auto enemies = ConfigReader::readEnemies(m_configDoc);
    m_vEnemyData.insert(m_vEnemyData.end(), enemies.begin(), enemies.end());
}

void CGlobalData::setArmyData() {
    const auto armies = ConfigReader::readArmies(m_configDoc);
    m_vArmyData.insert(m_vArmyData.end(), armies.begin(), armies.end());
}

// Rows are pushed in kind order, so a plane's position in m_vPlayerData equals its kind, while
// mIndex counts from 1. The rows hold unrefitted values; ownership and refit bonuses are added by
// getDataByKind.
void CGlobalData::initAllPlayersData() {
    for (int kind = 0; kind < kPlayerKindCount; ++kind) {
        const RosterRow& row = kRoster[kind];
        PLAYER_DATA plane;
        plane.mKind = static_cast<PLAYER_KINDS>(kind);
        plane.mWeapon = 0;
        plane.mLevel = 1;
        plane.mFreePropertyPoints = 0;
        plane.mSpeed = kRosterSpeed;
        plane.mArmor = 0;
        plane.mAttack = kRosterAttack;
        plane.mBonusAttack = 0;
        plane.mHealthPoint = kRosterHealth;
        plane.mIndex = kind + 1;
        plane.mIsOwn = false;
        plane.mBaseArmor = row.baseArmor;
        plane.mBaseAttack = row.baseAttack;
        plane.mBaseBonus = row.baseBonus;
        plane.mMaxArmor = row.maxArmor;
        plane.mMaxAttack = row.maxAttack;
        plane.mMaxBonus = row.maxBonus;
        m_vPlayerData.push_back(plane);
    }
}

ENEMY_DATA CGlobalData::getDataByKind(ENEMY_KINDS kind) {
    ENEMY_DATA data = firstOfKind(m_vEnemyData, kind);
    // Each level after the first adds a fifth of the base hit points: level 1 gives factor 1,
    // level 6 gives 5 x 0.2 + 1 = 2, so 100 points become 200. The level comes from
    // m_curLevelData, so setLevelID has to be called first.
    const float factor = static_cast<float>(m_curLevelData.mLevelId - 1) * kHealthPerLevel + 1.0f;
    data.mHealthPoint = truncateToInt(static_cast<float>(data.mHealthPoint) * factor);
    return data;
}

ARMY_DATA CGlobalData::getDataByKind(ARMY_KINDS kind) { return firstOfKind(m_vArmyData, kind); }

PLAYER_DATA CGlobalData::getDataByKind(PLAYER_KINDS kind) {
    // This is a copy, so the bonuses below are worked out afresh on each call and never pile up in
    // the table.
    PLAYER_DATA data = firstOfKind(m_vPlayerData, kind);
    data.mIsOwn = getPlayerOwn(kind);
    // One point is worth 450 x 0.05 = 22.5 speed. From 750, one point gives 772.5, cut to 772, and
    // two give 795.
    const float speedBonus = static_cast<float>(m_nPlayerSpeed) * kSpeedPerPoint * kSpeedPointFactor;
    data.mSpeed = truncateToInt(static_cast<float>(data.mSpeed) + speedBonus);
    data.mArmor = saturatingAdd(data.mArmor, refitted(data.mBaseArmor, m_nPlayerArmor, data.mMaxArmor));
    // The cap limits base plus refit points, not the final attack. PK_EAGLEEYE without points has
    // 5 + 4 = 9 and can reach 5 + 16 = 21. The refit points are shared by all planes; only bases
    // and caps differ.
    data.mAttack = saturatingAdd(data.mAttack, refitted(data.mBaseAttack, m_nPlayerAttack, data.mMaxAttack));
    data.mBonusAttack = saturatingAdd(data.mBonusAttack, refitted(data.mBaseBonus, m_nPlayerBouns, data.mMaxBonus));
    return data;
}

void CGlobalData::setLevelID(unsigned index) {
    if (index < m_vLevelData.size()) m_curLevelData = m_vLevelData[index];
    // Separate from the table lookup above: the unlock only ever rises and is stored at once.
    // Comparing in 64 bits keeps a negative m_nLevelUnlock from turning into a huge unsigned
    // number, and the upper bound comes before the cast to int.
    if (static_cast<int64_t>(index) > m_nLevelUnlock && index <= static_cast<unsigned>(kHighestRecordedUnlock)) {
        m_nLevelUnlock = static_cast<int>(index);
        m_pUserDefault->setIntegerForKey(ProgressStore::kLevelUnlock, m_nLevelUnlock);
        m_pUserDefault->flush();
    }
}

void CGlobalData::setSelectedPlayerID(unsigned index) {
    // A bad index leaves the previous selection in place. A good one copies the row as built,
    // without refit bonuses.
    if (index >= m_vPlayerData.size()) return;
    m_curPlayerData = m_vPlayerData[index];
    m_nSelectedPlayer = m_curPlayerData.mKind;
}

void CGlobalData::resetPlayerData() { m_nMissileCount = 0; }

void CGlobalData::resetEndlessData() { m_bReloadSchedule = true; }

// ---------------------------------------------------------------- spawn schedules

std::vector<FLY_DATA> CGlobalData::getLevelPlaneData(int level) {
    // Cleared first, so that a configuration that was not read leaves the member as empty as the
    // returned list.
    m_vPlaneSchedule.clear();
    if (!m_configDoc.IsObject()) return {};
    // The document itself chooses between its own schedule and the built-in one. Planes and ground
    // units have separate flags, so one can be configured while the other is built in.
    if (!JsonFields::getBool(m_configDoc, "isUseConfigPlaneData")) return getLevelPlaneData_D(level);
    const rapidjson::Value* array = JsonFields::getArray(ConfigReader::levelMember(m_configDoc, level), "PlaneData");
    m_vPlaneSchedule =
        ScheduleBuilder::configuredPlaneSchedule(array, engine::Random::shared(), ConfigReader::levelPlace(level, "PlaneData"));
    return m_vPlaneSchedule;
}

std::vector<LAND_DATA> CGlobalData::getLevelLandData(int level) {
    m_vLandSchedule.clear();
    if (!m_configDoc.IsObject()) return {};
    if (!JsonFields::getBool(m_configDoc, "isConfigLandData")) return getLevelLandData_D(level);
    const rapidjson::Value* array = JsonFields::getArray(ConfigReader::levelMember(m_configDoc, level), "LandData");
    m_vLandSchedule = ScheduleBuilder::configuredLandSchedule(array, ConfigReader::levelPlace(level, "LandData"));
    return m_vLandSchedule;
}

// The level is ignored: the built-in plane schedule has the same rules for every level, whereas
// the built-in land schedule takes the level into account.
std::vector<FLY_DATA> CGlobalData::getLevelPlaneData_D(int /*level*/) {
    m_vPlaneSchedule = ScheduleBuilder::builtInPlaneSchedule(engine::Random::shared());
    return m_vPlaneSchedule;
}

std::vector<LAND_DATA> CGlobalData::getLevelLandData_D(int level) {
    m_vLandSchedule = ScheduleBuilder::builtInLandSchedule(level, engine::Random::shared());
    return m_vLandSchedule;
}

engine::Vec2 CGlobalData::getPosByFlyAttitude(FLYING_ATTITUDE attitude) {
    return ScheduleBuilder::posByFlyAttitude(attitude, engine::Random::shared());
}

// ---------------------------------------------------------------- progress store

void CGlobalData::initProData() { ProgressStore::writeFirstRun(*this, *m_pUserDefault); }

void CGlobalData::loadProData() { ProgressStore::load(*this, *m_pUserDefault); }

void CGlobalData::saveFighterConfigure() {
    ProgressStore::storeRefit(*this, *m_pUserDefault);
    m_pUserDefault->flush();
}

void CGlobalData::setOption() {
    ProgressStore::storeOptions(*this, *m_pUserDefault);
    m_pUserDefault->flush();
}

void CGlobalData::addLife(int n) {
    // The sum saturates before the cap is applied, so a huge n ends at kMaxLives. A negative n
    // takes lives away, and no lower bound is applied here.
    m_nLifeNumber = std::min(saturatingAdd(m_nLifeNumber, n), kMaxLives);
    m_pUserDefault->setIntegerForKey(ProgressStore::kLifeNumber, m_nLifeNumber);
    m_pUserDefault->flush();
}

void CGlobalData::addSuperBombNum(int n) {
    m_nSuperBombNum = saturatingAdd(m_nSuperBombNum, n);
    m_pUserDefault->setIntegerForKey(ProgressStore::kSuperBombNum, m_nSuperBombNum);
    m_pUserDefault->flush();
}

void CGlobalData::addPlayerPoint(int n) {
    m_nPlayerPoint = saturatingAdd(m_nPlayerPoint, n);
    m_pUserDefault->setIntegerForKey(ProgressStore::kPlayerPoint, m_nPlayerPoint);
    m_pUserDefault->flush();
}

bool CGlobalData::getPlayerOwn(PLAYER_KINDS kind) {
    // The default plane is owned whatever the store says, so setPlayerOwn with false has no effect
    // on this answer.
    if (kind == PK_DEFAULT) return true;
    if (!validPlayerKind(kind)) return false;
    return m_pUserDefault->getBoolForKey(ProgressStore::playerOwnKey(kind), false);
}

void CGlobalData::setPlayerOwn(PLAYER_KINDS kind, bool own) {
    if (!validPlayerKind(kind)) return; // no stray keys for kinds that do not exist
    m_pUserDefault->setBoolForKey(ProgressStore::playerOwnKey(kind), own);
    m_pUserDefault->flush();
}

int CGlobalData::getChip(const char* key) {
    return key == nullptr ? 0 : ProgressStore::readInt(*m_pUserDefault, key);
}

void CGlobalData::saveChip(const char* key, int n, bool add) {
    if (key == nullptr) return;
    // With 5 stored and n = 3, add leaves 8 and a plain save leaves 3.
    m_pUserDefault->setIntegerForKey(key, add ? saturatingAdd(getChip(key), n) : n);
    m_pUserDefault->flush();
}

// Stamps today's date together with the current sg_nMrdlNum, so the caller sets that number first.
// isMRDL reloads it from the store, and a change not saved by then is lost.
void CGlobalData::saveMRDL() {
    engine::KeyValueStore& store = *getSingleton()->m_pUserDefault;
    const CalendarDate today = LocalDate::today();
    sg_nYear = today.year;
    sg_nMonth = today.month;
    sg_nDay = today.day;
    store.setIntegerForKey(ProgressStore::kYear, sg_nYear);
    store.setIntegerForKey(ProgressStore::kMonth, sg_nMonth);
    store.setIntegerForKey(ProgressStore::kDay, sg_nDay);
    store.setIntegerForKey(ProgressStore::kMrdlNum, sg_nMrdlNum);
    store.flush();
}

bool CGlobalData::isMRDL() {
    const engine::KeyValueStore& store = *getSingleton()->m_pUserDefault;
    const CalendarDate today = LocalDate::today();
    sg_nYear = ProgressStore::readInt(store, ProgressStore::kYear);
    sg_nMonth = ProgressStore::readInt(store, ProgressStore::kMonth);
    sg_nDay = ProgressStore::readInt(store, ProgressStore::kDay);
    // A ladder day outside 1..7 would leave no card to collect: it reads as day 1.
    sg_nMrdlNum = ProgressStore::readInt(store, ProgressStore::kMrdlNum);
    // True only when the saved day lies before today. A saved day equal to today, or later because
    // the clock was set back, gives false.
    return CalendarDate{sg_nYear, sg_nMonth, sg_nDay} < today;
}

// ---------------------------------------------------------------- scores and rewards

void CGlobalData::fillTallies() {
    // The sizes set here are also the bounds that bump checks against, so a tally must be filled
    // before it can count anything.
    m_vAirCount.assign(kAirTallyCount, 0);
    m_vDesAirCount.assign(kAirTallyCount, 0);
    m_vArmyCount.assign(kArmyTallyCount, 0);
    m_vDesArmyCount.assign(kArmyTallyCount, 0);
}

void CGlobalData::resetLevelScore() {
    fillTallies();
    diaoLuoChip = 0;
    m_nMissileCount = 0;
    m_nHoldItemKind = 0;
    m_bLevelPassed = false;
    m_nScore = 0;
    // Lives are read back from the store, so a level starts from the saved number and not from
    // what was left in memory.
    m_nLifeNumber = ProgressStore::readInt(*m_pUserDefault, ProgressStore::kLifeNumber);
}

void CGlobalData::addScore(int n) { m_nScore = saturatingAdd(m_nScore, n); }

void CGlobalData::addAirScore(ENEMY_KINDS kind) { bump(m_vAirCount, kind); }

void CGlobalData::addDesAirScore(ENEMY_KINDS kind) { bump(m_vDesAirCount, kind); }

// Ground units are tallied in pairs of kinds; a negative kind must not round into pair 0.
void CGlobalData::addArmyScore(ARMY_KINDS kind) {
    // Kinds 4 and 5 both count in entry 2. Without the check, -1 / 2 would truncate to 0.
    if (kind >= 0) bump(m_vArmyCount, kind / 2);
}

void CGlobalData::addDesArmyScore(ARMY_KINDS kind) {
    if (kind >= 0) bump(m_vDesArmyCount, kind / 2);
}

int CGlobalData::getDesPercentage() {
    const int destroyed = saturatingAdd(ScoreRules::sum(m_vDesArmyCount), ScoreRules::sum(m_vDesAirCount));
    const int sent = saturatingAdd(ScoreRules::sum(m_vArmyCount), ScoreRules::sum(m_vAirCount));
    return ScoreRules::desPercentage(destroyed, sent);
}

void CGlobalData::countCurLevelReward(int level) {
    // Levels count from 1, and nothing is granted unless the level was passed, so m_bLevelPassed
    // must be set before this call.
    if (!m_bLevelPassed || level < 1 || level > static_cast<int>(m_nLevelPoint.size())) return;
    // A reference into the member, so the gain below changes the level's star count in memory at
    // once; setRewardByLevel writes it to the store later.
    int& stars = m_nLevelPoint[level - 1];
    if (stars < ScoreRules::kMaxLevelStars) {
        m_nRewardStar = ScoreRules::starsGained(stars, getDesPercentage());
        stars = saturatingAdd(stars, m_nRewardStar);
    }
    const int destroyed = saturatingAdd(ScoreRules::sum(m_vDesArmyCount), ScoreRules::sum(m_vDesAirCount));
    // The product is formed in 64 bits and then clamped, since a saturated tally would overflow an
    // int.
    m_nRewardScore = clampToInt(int64_t{ScoreRules::kBonusPerDestroyed} * destroyed);
    // Passing level 2 grants kind 1, level 3 kind 2, and so on. Kind 0 needs no grant, and
    // setPlayerOwn drops kinds beyond the roster.
    if (level >= 2) setPlayerOwn(static_cast<PLAYER_KINDS>(level - 1), true);
}

// One step of the count-up: part of the pending score and at most one star are paid out. The call
// that pays the last of them still returns false; only the next one returns true. Three pending
// stars therefore need at least four calls.
bool CGlobalData::convertRewardScore() {
    // A negative star count (only a damaged value) must not keep the count-up going for ever.
    if (m_nRewardScore == 0 && m_nRewardStar <= 0) return true;
    // countUpPoints has to bring a pending score to exactly 0 over repeated calls, because
    // convertAllRewardScore loops until it is.
    const int points = ScoreRules::countUpPoints(m_nRewardScore);
    m_nRewardScore -= points;
    addScore(points);
    if (m_nRewardStar > 0) {
        // Changed in memory only, unlike addPlayerPoint, so a step does not flush the store.
        // setRewardByLevel must follow to keep the points.
        m_nPlayerPoint = saturatingAdd(m_nPlayerPoint, 1);
        m_nRewardStar -= 1;
    }
    return false;
}

void CGlobalData::convertAllRewardScore() {
    while (!convertRewardScore()) {
    }
}

void CGlobalData::setRewardByLevel(int level) {
    // Only a strictly higher score replaces the record. Called after the count-up, m_nScore
    // already includes the bonus for destroyed units.
    if (level >= 1 && level <= static_cast<int>(m_nLevelScore.size()) && m_nScore > m_nLevelScore[level - 1]) {
        m_nLevelScore[level - 1] = m_nScore;
        m_pUserDefault->setIntegerForKey(ProgressStore::levelScoreKey(level), m_nScore);
    }
    if (level >= 1 && level <= static_cast<int>(m_nLevelPoint.size()))
        m_pUserDefault->setIntegerForKey(ProgressStore::levelPointKey(level), m_nLevelPoint[level - 1]);
    // Stored for any level number, even one outside both tables, so points earned are kept in that
    // case too.
    m_pUserDefault->setIntegerForKey(ProgressStore::kPlayerPoint, m_nPlayerPoint);
    m_pUserDefault->flush();
}

// ---------------------------------------------------------------- texts

void CGlobalData::loadLocalString(const engine::FileUtils& files) {
    // The language is asked once, during construction; a change of the device language takes
    // effect only with a new object.
    loadDocument(files, LocalText::documentName(engine::Device::getLanguage()), m_localStringDoc);
}

std::string CGlobalData::getLocalString(const char* key, int index) {
    return LocalText::stringAt(m_localStringDoc, key, index);
}

int CGlobalData::getLocalStringIntValue(const char* key, int index) {
    return LocalText::intAt(m_localStringDoc, key, index);
}

// Texts are looked up under the plane's kind name, where index 1 is the display name and index 2
// the unlock description. An invalid kind gives an empty string before its name is asked for.
std::string CGlobalData::getPlayerInfo(PLAYER_KINDS kind, int index) {
    if (!validPlayerKind(kind)) return {};
    return getLocalString(playerKindName(kind), index);
}

std::string CGlobalData::getPlayerKindName(PLAYER_KINDS kind) { return getPlayerInfo(kind, 1); }

std::string CGlobalData::getPlayerKindUnlockDes(PLAYER_KINDS kind) { return getPlayerInfo(kind, 2); }
