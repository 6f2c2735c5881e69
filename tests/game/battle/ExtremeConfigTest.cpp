// Our "ConfigData" with every number edited to a limit, configured schedules included: the
// records read within what each number means, and battles play on them (the sanitizers catch
// any overflow).
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "BattleFixture.h"
#include "ExtremeConfig.h"

using gameworld::stepFrames;

namespace {

using extremeconfig::Limits;

constexpr Limits kLimits[] = {
    {"largest", INT_MAX, 1e300},
    {"smallest", INT_MIN, -1e300},
    {"minus_one", -1, -1.0},
};

rapidjson::Value element(rapidjson::Document::AllocatorType& a, int kind, double time, int x, int y) {
    rapidjson::Value e(rapidjson::kObjectType);
    e.AddMember("mKind", kind, a).AddMember("m_fTime", time, a).AddMember("isAddUpTime", true, a);
    e.AddMember("mAttitude", 0, a).AddMember("x", x, a).AddMember("y", y, a);
    return e;
}

// For every level one element that arrives at once and one at the limits.
void addSchedules(rapidjson::Document& doc, const Limits& limits) {
    auto& a = doc.GetAllocator();
    doc["isUseConfigPlaneData"] = true;
    doc["isConfigLandData"] = true;
    extremeconfig::forEachMember(doc["LEVEL_DATA"], [&](auto& level) {
        for (const char* name : {"PlaneData", "LandData"}) {
            rapidjson::Value list(rapidjson::kArrayType);
            list.PushBack(element(a, 1, 0.5, 240, 700), a);
            list.PushBack(element(a, 7, limits.real, limits.whole, limits.whole), a);
            level.value.RemoveMember(name);
            level.value.AddMember(rapidjson::StringRef(name), list, a);
        }
    });
}

std::string extremeDocument(const Limits& limits) {
    const std::string text = extremeconfig::document(limits, [&](rapidjson::Document& doc) { addSchedules(doc, limits); });
    EXPECT_FALSE(text.empty());
    return text;
}

class ExtremeConfigTest : public BattleTest, public ::testing::WithParamInterface<Limits> {
protected:
    // The game's documents with the extreme "ConfigData" in their place.
    void useExtremeDocument() {
        for (const char* text : {"localString", "localStringEng"})
            std::filesystem::copy_file(std::string(TESSARO_RESOURCES_DIR) + "/" + text, m_documents.path() + "/" + text);
        m_documents.write("ConfigData", extremeDocument(GetParam()));
        data = CGlobalData::resetForTests(m_store.path(), m_documents.path());
    }

    TempDir m_documents;
};

template <typename Record>
void expectTuningInRange(const Record& r) {
    EXPECT_GE(r.mAttack, 0);
    EXPECT_LE(r.mAttack, 10000) << "one hit against a plane of 100 hit points";
    EXPECT_GE(r.mHealthPoint, 0);
    EXPECT_LE(r.mHealthPoint, 1000000);
    EXPECT_GE(r.mScoreValue, 0);
    EXPECT_LE(r.mScoreValue, 1000000);
    EXPECT_GE(r.mMoveSpeed, 0.0f);
    EXPECT_LE(r.mMoveSpeed, 10000.0f);
}

TEST_P(ExtremeConfigTest, ReadsWithinWhatEachNumberMeansAndPlays) {
    useExtremeDocument();
    ASSERT_EQ(data->m_vEnemyData.size(), size_t(kEnemyKindCount));
    for (const ENEMY_DATA& enemy : data->m_vEnemyData) expectTuningInRange(enemy);
    for (const ARMY_DATA& army : data->m_vArmyData) expectTuningInRange(army);
    for (const LEVEL_DATA& level : data->m_vLevelData) {
        EXPECT_GE(level.mBossTime, 0.0f);
        EXPECT_LE(level.mBossTime, 36000.0f);
        EXPECT_GE(level.mMapSpeed, 0.0f);
        EXPECT_LE(level.mMapSpeed, 10000.0f);
    }
    for (const FLY_DATA& entry : data->getLevelPlaneData(1)) {
        EXPECT_GE(entry.m_fTime, 0.0f);
        EXPECT_LE(entry.x, 10000.0f);
        EXPECT_GE(entry.x, -10000.0f);
    }
    for (int level : {1, 8, 9}) {
        SCOPED_TRACE(level);
        startBattle(level);
        stepFrames(600);
        EXPECT_NE(layer->m_pPlayer, nullptr);
        EXPECT_GT(layer->m_fLevelTime, 0.0f) << "the battle did not run";
        EXPECT_GT(layer->getChildrenCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryNumber, ExtremeConfigTest, ::testing::ValuesIn(kLimits),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
