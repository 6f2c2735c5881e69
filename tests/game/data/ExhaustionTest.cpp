/*
 * Feeds the game oversized, extreme, deeply nested and empty input, then checks record values,
 * queue sizes, log messages and short battles. The helpers assemble JSON as text, useConfig writes
 * it to a temporary folder and resets the global data from there, and startBattle puts a battle
 * layer in an empty scene over that data. A test therefore calls useConfig before startBattle, and
 * reads through the fixture's data pointer, which is replaced at each reset. The last two tests
 * work on the sprite frame cache and on the file search path instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/app/CMainUIScene.h"
#include "game/app/StartScene.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/CGameLayer.h"
#include "game/battle/GameWorld.h"
#include "game/data/GameKinds.h"
#include "LogCapture.h"

// Documents and pictures far outside what we ship: the game refuses them or carries on at its
// usual pace, and never crashes.
namespace {

using gameworld::stepFrames;

#if defined(__SANITIZE_ADDRESS__)
// Lets the frame list test shrink its input when the compiler reports AddressSanitizer through
// this macro.
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, because the iterator is at its end from the start.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "ConfigData" with the usual tables and, for level 1, the given schedules switched on.
std::string configWithLevel1(const std::string& planeData, const std::string& landData,
                             const std::string& number = "1") {
    // The number is pasted in as a bare JSON token, not converted first, so a text such as 1e308
    // reaches the document reader exactly as written. planeData and landData must likewise be
    // complete JSON values.
    std::string doc = R"({"isUseConfigPlaneData": true, "isConfigLandData": true, "ENEMY_KINDS": {)";
    for (int kind = 0; kind < kEnemyKindCount; ++kind) {
        // The comma goes in front of each entry but the first: kind 0 adds none, kind 1 and later
        // do. A trailing comma would make the JSON invalid.
        doc += std::string(kind ? "," : "") + "\"" + enemyKindName(kind) + "\": {\"mAttack\": " + number +
               ", \"mHealthPoint\": " + number + ", \"mMoveSpeed\": " + number + ", \"mScoreValue\": " + number + "}";
    }
    doc += R"(}, "ARMY_DATA": {)";
    for (int kind = 0; kind < kArmyKindCount; ++kind) {
        doc += std::string(kind ? "," : "") + "\"" + armyKindName(kind) + "\": {\"mAttack\": " + number +
               ", \"mHealthPoint\": " + number + ", \"mMoveSpeed\": " + number + ", \"mScoreValue\": " + number + "}";
    }
    // Only Level1 is written. The three closing braces end Level1, LEVEL_DATA and the root, in
    // that order.
    doc += R"(}, "LEVEL_DATA": {"Level1": {"mBossTime": 1000, "mMapSpeed": 60, "PlaneData": )" + planeData +
           ", \"LandData\": " + landData + "}}}";
    return doc;
}

// Joins count copies of the element with commas: 3 copies of 7 give [7,7,7], and a count of 0
// gives []. The space is reserved up front, one comma per element and two brackets, so that a long
// array is not copied again and again as it grows.
std::string repeatedArray(int count, const std::string& element) {
    std::string array = "[";
    array.reserve(size_t(count) * (element.size() + 1) + 2);
    for (int i = 0; i < count; ++i) {
        if (i) array += ',';
        array += element;
    }
    return array + "]";
}

// Keeps a folder of documents beside the world set up by the base class, and holds counted
// references to the scene and layer so that tests can still inspect them after stepping frames.
class ExhaustionTest : public gameworld::GameWorld {
protected:
    // The game's own texts beside the given configuration.
    CGlobalData* useConfig(const std::string& config) {
        // The reset takes all documents from one folder, so the text tables have to be copied next
        // to the configuration under test.
        for (const char* name : {"localString", "localStringEng"})
            m_docs.write(name, readText(std::string(TESSARO_RESOURCES_DIR) + "/" + name));
        m_docs.write("ConfigData", config);
        // Tests must use the new pointer from here on; a pointer kept from before the reset
        // belongs to the earlier configuration.
        data = CGlobalData::resetForTests(m_store.path(), m_docs.path());
        return data;
    }

    // Needs data to be configured already. The sheets are loaded and the level is chosen before
    // the layer is created, since the layer fills its queues from the chosen level at that point.
    // Level ID 0 flies the schedule that getLevelPlaneData knows as level 1.
    CGameLayer* startBattle() {
        StartScene::loadSheetsNow();
        data->setLevelID(0);
        scene = runEmptyScene();
        layer = CGameLayer::create();
        scene->addChild(layer);
        return layer.get();
    }

    size_t childrenTagged(int tag) const {
        size_t n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of direct children with this
        // tag; deeper descendants are not looked at.
        for (const auto& child : layer->getChildren()) n += child->getTag() == tag;
        return n;
    }

    TempDir m_docs;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<CGameLayer> layer;
};

TEST_F(ExhaustionTest, AHundredThousandEntryScheduleIsReadAndReleasedAtTheUsualPace) {
    constexpr int kEntries = 100000;
    // Each air entry comes 0.001 s after the one before, so the last of the 100000 is due at about
    // 100 s. The ground entries carry no time at all.
    const std::string air = R"({"mKind":1,"m_fTime":0.001,"isAddUpTime":true,"mAttitude":20})";
    const std::string ground = R"({"mKind":2,"x":240,"y":900})";
    useConfig(configWithLevel1(repeatedArray(kEntries, air), repeatedArray(kEntries, ground)));

    const auto fly = data->getLevelPlaneData(1);
    ASSERT_EQ(fly.size(), size_t(kEntries));
    EXPECT_EQ(data->getLevelLandData(1).size(), size_t(kEntries));
    // An assertion rather than an expectation, so a broken order stops at the first bad pair
    // instead of printing up to 100000 failures. Equal times are allowed.
    for (size_t i = 1; i < fly.size(); ++i) ASSERT_GE(fly[i].m_fTime, fly[i - 1].m_fTime) << i;
    // Adding 0.001 a hundred thousand times in floating point piles up rounding errors, hence the
    // whole second of tolerance around 100.
    EXPECT_NEAR(fly.back().m_fTime, kEntries * 0.001f, 1.0f);

    // Every entry is due almost at once, yet a frame lets out one of each, no more.
    startBattle();
    // The whole schedule is queued when the layer is created; entries leave the queue only as
    // frames are stepped.
    ASSERT_EQ(layer->m_vFlyQueue.size(), size_t(kEntries));
    constexpr int kFrames = 60;
    stepFrames(kFrames);
    // With at most one release per frame, 60 frames can count no more than 60 planes of this kind.
    // The ground counter on the next line is looked up at half the kind number.
    EXPECT_LE(data->m_vAirCount[EK_PLANE02], kFrames);
    EXPECT_LE(data->m_vArmyCount[AK_GREENGUN01 / 2], kFrames);
    // Seen from the other side: at least 100000 - 60 = 99940 entries must still be waiting in each
    // queue.
    EXPECT_GE(layer->m_vFlyQueue.size(), size_t(kEntries - kFrames));
    EXPECT_GE(layer->m_vLandQueue.size(), size_t(kEntries - kFrames));
    EXPECT_LE(childrenTagged(BattleTag::kAirEnemy), size_t(kFrames));
}

// Numbers beyond every range the records hold, in every tuning key and every schedule key.
TEST_F(ExhaustionTest, HugeAndNegativeNumbersGiveFiniteRecordsAndAPlayableBattle) {
    // Kept as text because several fit no common C++ type. 2147483648 is one past the largest
    // 32-bit int, 9223372036854775807 and 18446744073709551615 are the largest signed and unsigned
    // 64-bit values, 3.5e38 is just over the largest float, and 4.9e-324 rounds to the smallest
    // positive double.
    const char* const kNumbers[] = {
        "1e308", "-1e308", "2147483648", "-2147483649", "9223372036854775807", "18446744073709551615",
        "-2147483648", "2147483647", "-1", "-0.0", "4.9e-324", "3.5e38", "-3.5e38",
    };
    for (const char* n : kNumbers) {
        // Adds the current number to each failure message raised in this round.
        SCOPED_TRACE(n);
        // The entry is used twice in the schedule and its time is added up, so the second copy
        // adds an extreme value to a time that is already extreme. The ground entry below has no
        // such flag, so its time is absolute.
        const std::string entry = std::string(R"({"mKind": )") + n + R"(, "m_fTime": )" + n + R"(, "mAttitude": )" + n +
                                  R"(, "x": )" + n + R"(, "y": )" + n + R"(, "isAddUpTime": true})";
        const std::string land = std::string(R"({"mKind": )") + n + R"(, "m_fTime": )" + n + R"(, "x": )" + n +
                                 R"(, "y": )" + n + "}";
        // First the extreme kinds and attitudes an int can name, due at once, so they fly
        // whatever the number does to the times after them.
        const std::string extremes =
            R"({"mKind": 2147483647, "m_fTime": 0, "mAttitude": -2147483648, "x": 1, "y": 1},)"
            R"({"mKind": -2147483648, "m_fTime": 0, "mAttitude": 20},)"
            R"({"mKind": 9, "m_fTime": 0, "mAttitude": 15},)"
            R"({"mKind": 8, "m_fTime": 0, "mAttitude": 18},)";
        const std::string groundExtremes = R"({"mKind": 2147483647, "m_fTime": 0}, {"mKind": -1, "m_fTime": 0},)";
        // Both lists of extremes end in a comma, so they can be joined directly to the entries:
        // six planes and four ground units in all. The same number also fills the tuning tables.
        useConfig(configWithLevel1("[" + extremes + entry + "," + entry + "]",
                                   "[" + groundExtremes + land + "," + land + "]", n));
        ASSERT_EQ(data->m_vEnemyData.size(), size_t(kEnemyKindCount));

        // The level is set before the kinds are read, so the speed is checked for each pair of
        // level and kind.
        for (unsigned level = 0; level < unsigned(kLevelCount); ++level) {
            data->setLevelID(level);
            for (int kind = 0; kind < kEnemyKindCount; ++kind) {
                const ENEMY_DATA enemy = data->getDataByKind(static_cast<ENEMY_KINDS>(kind));
                EXPECT_TRUE(std::isfinite(enemy.mMoveSpeed));
            }
        }
        for (const FLY_DATA& e : data->getLevelPlaneData(1)) {
            EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y));
            // An infinite time is accepted here, unlike an infinite position. NaN is not, since it
            // compares false with any time and could be neither ordered nor found due.
            EXPECT_FALSE(std::isnan(e.m_fTime));
        }
        for (const LAND_DATA& e : data->getLevelLandData(1)) EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y));

        startBattle();
        stepFrames(90);
        // Four of the six planes are due at time 0 and leave one per frame, well within 90 frames.
        // The two that carry the number itself may have a time that does not come, so up to two
        // may remain.
        EXPECT_LE(layer->m_vFlyQueue.size(), 2u) << "the extreme kinds were not sent";
        EXPECT_LE(layer->m_vLandQueue.size(), 2u);
        EXPECT_EQ(CGameLayer::getInstance(), layer.get());
        scene->removeAllChildren();  // the sheets stay loaded for the next number
        // Removing the child leaves this reference. Without dropping it, the old layer would still
        // be alive while the next round creates its own.
        layer = nullptr;
    }
}

// Nesting deep enough to exhaust any recursive reader's stack, where tables and schedules are
// expected and at the root.
TEST_F(ExhaustionTest, DeeplyNestedDocumentsAreReadWithoutExhaustingTheStack) {
    // The array is 200000 brackets deep; the object is a tenth of that, 20000 levels of one key
    // each.
    constexpr int kDepth = 200000;
    const std::string deepArray = std::string(kDepth, '[') + std::string(kDepth, ']');
    std::string deepObject;
    for (int i = 0; i < kDepth / 10; ++i) deepObject += R"({"a":)";
    deepObject += "1" + std::string(kDepth / 10, '}');

    // Configured schedules whose elements are not objects give default entries; nesting
    // elsewhere leaves the built-in schedule; a root that is no object refuses the document.
    useConfig(configWithLevel1("[" + deepArray + "," + deepObject + "]", "[" + deepArray + "]"));
    // Both elements take a place in the schedule. The second is an object, but its single key is
    // none that an entry reads, so its kind stays the default.
    const auto fly = data->getLevelPlaneData(1);
    ASSERT_EQ(fly.size(), 2u);
    EXPECT_EQ(fly[1].mKind, EK_DEFAULT);
    EXPECT_EQ(data->getLevelLandData(1).size(), 1u);

    // Here the outermost bracket of the deep array is the schedule itself and all the rest is its
    // one element, which gives one entry.
    useConfig(configWithLevel1(deepArray, deepObject));
    EXPECT_EQ(data->getLevelPlaneData(1).size(), 1u);
    EXPECT_TRUE(data->getLevelLandData(1).empty()) << "an object is no schedule";

    useConfig("{\"deep\": " + deepArray + ", \"ENEMY_KINDS\": " + deepObject + "}");
    // The kind table is an object but names no known kind. The records are still there in full
    // number, holding zeros.
    EXPECT_EQ(data->m_vEnemyData.size(), size_t(kEnemyKindCount));
    EXPECT_EQ(data->getDataByKind(EK_DEFAULT).mAttack, 0);

    {
        LogCapture log;
        useConfig(deepArray);
        EXPECT_TRUE(log.has({"document \"ConfigData\" not read: its root is not an object"}));
        // The object is 20000 * 5 + 1 + 20000 = 120001 bytes long. Without its last brace the text
        // ends after 120000, and that is the position the message has to name.
        useConfig(deepObject.substr(0, deepObject.size() - 1));
        EXPECT_TRUE(log.has({"document \"ConfigData\" not read: ", "(at byte " + std::to_string(deepObject.size() - 1) + ")"}));
    }
    EXPECT_TRUE(data->m_vLevelData.empty());
    EXPECT_TRUE(data->getLevelPlaneData(1).empty());

    // Written and reset by hand, because useConfig would put the game's own text table back. The
    // nested array reads as an empty text but keeps its place, so "x" is still found at index 1.
    m_docs.write("localStringEng", "{\"PK_DEFAULT\": [" + deepArray + ", \"x\"]}");
    data = CGlobalData::resetForTests(m_store.path(), m_docs.path());
    EXPECT_EQ(data->getLocalString("PK_DEFAULT", 0), "");
    EXPECT_EQ(data->getLocalString("PK_DEFAULT", 1), "x");
}

// A million names (a tenth of that under AddressSanitizer, where the million takes too long
// for the suite): all registered, each findable, and released again.
TEST_F(ExhaustionTest, AFrameListNamingAMillionFramesIsRegisteredWhole) {
    const int frames = kUnderAsan ? 100000 : 1000000;
    std::string plist = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)";
    plist.reserve(size_t(frames) * 80 + 256);
    char name[32];
    for (int i = 0; i < frames; ++i) {
        // Padding to seven digits gives each name the same 12 characters, f0000005.png for frame
        // 5, which fit the buffer with their terminator. The check further down can rebuild the
        // last name the same way.
        std::snprintf(name, sizeof name, "f%07d.png", i);
        plist += "<key>";
        plist += name;
        plist += "</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>";
    }
    plist += R"(</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)";

    engine::SpriteFrameCache cache;
    // The picture has a size but no pixels: registering frames needs no more than a texture to
    // refer to, and each 2 by 2 frame lies inside its 4 by 4 area.
    auto texture = engine::makeRef<engine::Texture2D>("sheet.png", engine::Image{4, 4, {}});
    ASSERT_EQ(cache.addSpriteFramesWithData(plist, texture), frames);
    EXPECT_TRUE(cache.hasFrame("f0000000.png"));
    std::snprintf(name, sizeof name, "f%07d.png", frames - 1);
    ASSERT_NE(cache.getSpriteFrameByName(name), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName(name)->rect().size.width, 2.0f);
    cache.removeAll();
    EXPECT_FALSE(cache.hasFrame("f0000000.png"));
    // The one remaining reference is this local variable. A higher count would mean that the cache
    // or one of its frames still held the texture after removeAll.
    EXPECT_EQ(texture->referenceCount(), 1);
}

// Zero-byte pictures, frame lists and documents in front of the real ones: each is refused as
// a picture or document, and the game still loads, reaches the menu and flies a battle.
TEST_F(ExhaustionTest, ZeroByteFilesAreRefusedAndTheGameCarriesOn) {
    // Opened first, since the messages checked near the end are logged at different moments of
    // loading.
    LogCapture log;
    EXPECT_FALSE(engine::TextureCache::decodeSizeOnly({}).has_value());
    TempDir empty;
    for (const char* name : {"MainBG.jpg", "logo.png", "effect/Effect.png", "bullet/Bullet.plist", "ConfigData"}) {
        // Creates the effect and bullet folders before a file is written into them. For a plain
        // name the parent is the temporary folder itself, which exists already.
        std::filesystem::create_directories(std::filesystem::path(empty.path() + "/" + name).parent_path());
        empty.write(name, "");
    }
    // The order matters: the search takes the first match, so the empty files hide the real ones
    // of the same name, while all other names are still found in the real folders.
    engine::FileUtils::shared().setSearchPaths({empty.path(), TESSARO_ASSETS_DIR, TESSARO_RESOURCES_DIR});
    EXPECT_EQ(engine::TextureCache::shared().addImage("MainBG.jpg"), nullptr);

    engine::Director::shared().runWithScene(StartScene::scene());
    // Pictures load in the background. Waiting before the two frames makes the checks below
    // independent of how fast that goes.
    engine::TextureCache::shared().waitForAsyncLoads();
    stepFrames(2);
    EXPECT_EQ(engine::TextureCache::shared().getTextureForKey("effect/Effect.png"), nullptr);
    EXPECT_FALSE(engine::SpriteFrameCache::shared().hasFrame("Explode03_01.png")) << "frames over no picture";
    // A sheet whose files are intact is registered as usual, so one failed picture does not stop
    // the others.
    EXPECT_TRUE(engine::SpriteFrameCache::shared().hasFrame("Cloud_01.png"));
    // Gives the start scene enough frames to hand over to the menu, which is then recognised by
    // the tag of its main layer.
    stepFrames(260);
    ASSERT_NE(engine::Director::shared().getRunningScene(), nullptr);
    EXPECT_NE(engine::Director::shared().getRunningScene()->getChildByTag(CMainUIScene::kMainLayerTag), nullptr);
    EXPECT_TRUE(log.has({"picture \"MainBG.jpg\" not loaded", "empty"}));
    EXPECT_TRUE(log.has({"picture \"effect/Effect.png\" not loaded"}));
    EXPECT_TRUE(log.has({"frame list \"effect/Effect.plist\"", "picture did not load"}));
    EXPECT_TRUE(log.has({"frame list \"bullet/Bullet.plist\" not loaded", "empty"}));

    // The whole global data over an empty configuration, then a battle without its effects.
    data = CGlobalData::resetForTests(m_store.path(), empty.path());
    EXPECT_TRUE(log.has({"document \"ConfigData\" not read: missing or empty"}));
    EXPECT_TRUE(data->m_vLevelData.empty());
    EXPECT_TRUE(data->getLevelPlaneData(1).empty());
    startBattle();
    stepFrames(600);
    EXPECT_EQ(CGameLayer::getInstance(), layer.get());
}

} // namespace
