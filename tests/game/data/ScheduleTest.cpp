/*
 * Checks when, where and in what manner planes and ground units enter, for the built-in schedules
 * and for those given in a configuration. buildTuned leads to the built-in ones, buildWithConfig
 * to the document's, and the same getters return both as lists of entries. Air entries join a
 * time, a kind, an attitude and a position, which comes from the document, from a table by
 * attitude or from a random draw. Since drawn values change from call to call, those tests check
 * ranges, values shared within a formation and the spread over many calls.
 */
#include <map>
#include <set>

#include "DataTestSupport.h"

namespace {

using ScheduleTest = DataTest;

// Attitudes 0 to 14 are the ones a random draw can give. Higher numbers include special ones such
// as the helicopter's 16, the mine layer's 17 and 20, which asks for a draw.
bool ordinary(int attitude) { return attitude >= 0 && attitude <= 14; }

TEST_F(ScheduleTest, PositionsByAttitude) {
    struct Case {
        int attitude;
        float x, y;
    };
    // Attitude 0, the dive, is left out because its x is random; it is checked below. The rows
    // outside 1 to 14, negative ones included, have no table position and give the origin.
    const Case cases[] = {{1, -100, 565}, {2, 580, 565},  {3, 0, 730},   {4, 480, 730},  {5, -100, 365},
                          {6, 580, 365},  {7, -100, 365}, {8, 580, 365}, {9, 240, 730},  {10, 240, 730},
                          {11, -100, 0},  {12, 580, 0},   {13, 580, 730}, {14, -100, 730}, {15, 0, 0},
                          {16, 0, 0},     {17, 0, 0},     {19, 0, 0},    {20, 0, 0},     {-3, 0, 0}};
    CGlobalData* data = buildTuned();
    for (const Case& c : cases) {
        const engine::Vec2 p = data->getPosByFlyAttitude(static_cast<FLYING_ATTITUDE>(c.attitude));
        EXPECT_EQ(p.x, c.x) << "attitude " << c.attitude;
        EXPECT_EQ(p.y, c.y) << "attitude " << c.attitude;
    }
    std::set<float> xs;
    // Two hundred draws must all fall from 120 up to but not including 360, while y stays at 730.
    // The number of different x values then shows that x is not drawn once and kept.
    for (int i = 0; i < 200; ++i) {
        const engine::Vec2 p = data->getPosByFlyAttitude(FA_TOP_DIVE);
        EXPECT_GE(p.x, 120.0f);
        EXPECT_LT(p.x, 360.0f);
        EXPECT_EQ(p.y, 730.0f);
        xs.insert(p.x);
    }
    EXPECT_GT(xs.size(), 100u) << "the dive x is drawn at every call";
}

TEST_F(ScheduleTest, BuiltInAirScheduleHas192EntriesOver116Seconds) {
    CGlobalData* data = buildTuned();
    const std::vector<FLY_DATA> s = data->getLevelPlaneData(3);
    ASSERT_EQ(s.size(), 192u);
    EXPECT_EQ(s.front().m_fTime, 4.0f);
    EXPECT_EQ(s.back().m_fTime, 116.0f);
    EXPECT_EQ(s.back().mKind, EK_PLANE04);
    // Neighbours may share a time, so the order is checked as not falling rather than rising.
    for (std::size_t i = 1; i < s.size(); ++i) EXPECT_LE(s[i - 1].m_fTime, s[i].m_fTime) << i;

    std::map<int, int> perKind;
    for (const FLY_DATA& e : s) ++perKind[e.mKind];
    // Which of the two helicopters flies is left open, so only their sum is fixed.
    EXPECT_EQ(perKind[EK_HELI01] + perKind[EK_HELI02], 11);
    EXPECT_EQ(perKind[EK_AIRMINE], 4);
    EXPECT_EQ(perKind[EK_ARMOR], 5);
    EXPECT_EQ(perKind[EK_MINE] + perKind[EK_GHOST], 0);
    EXPECT_EQ(data->m_vPlaneSchedule.size(), 192u) << "the cache keeps the last result";
}

TEST_F(ScheduleTest, BuiltInSinglesAndFormations) {
    CGlobalData* data = buildTuned();
    const std::vector<FLY_DATA> s = data->getLevelPlaneData_D(1);
    // Rows 1-3: a formation of five at 4..6 s, another at 7..9 s, the helicopter at 10 s.
    for (int i = 0; i < 5; ++i) {
        // Gives 4, 4.5, 5, 5.5 and 6. Steps of a half are exact in floating point, so the times
        // can be compared for equality.
        EXPECT_EQ(s[i].m_fTime, 4.0f + 0.5f * i);
        EXPECT_EQ(s[i].mKind, EK_DEFAULT);
        EXPECT_TRUE(ordinary(s[i].mAttitude));
        EXPECT_EQ(s[i].mAttitude, s[0].mAttitude) << "one attitude per formation";
        EXPECT_EQ(s[i].x, s[0].x) << "one entry position per formation, also for a dive";
        EXPECT_EQ(s[i].y, s[0].y);
    }
    EXPECT_EQ(s[5].m_fTime, 7.0f);
    // The two formations of five take up entries 0 to 9, which puts the helicopter at 10.
    const FLY_DATA& heli = s[10];
    EXPECT_EQ(heli.mKind, EK_HELI02);
    EXPECT_EQ(heli.m_fTime, 10.0f);
    EXPECT_EQ(heli.mAttitude, FA_HELICOPTER);
    EXPECT_EQ(heli.x, 160.0f);
    EXPECT_EQ(heli.y, 800.0f);
    // Row 6: the mine layer shares the time of the last plane before it.
    const FLY_DATA& mineLayer = s[17];
    EXPECT_EQ(s[16].m_fTime, 14.0f);
    EXPECT_EQ(mineLayer.mKind, EK_AIRMINE);
    EXPECT_EQ(mineLayer.m_fTime, 14.0f);
    EXPECT_EQ(mineLayer.mAttitude, FA_MINELAYER);
    EXPECT_EQ(mineLayer.x, 530.0f);
    EXPECT_EQ(mineLayer.y, 600.0f);
    for (const FLY_DATA& e : s) {
        if (e.mKind == EK_ARMOR) {
            EXPECT_EQ(e.mAttitude, FA_ARMORED);
            EXPECT_EQ(e.x, 240.0f);
            EXPECT_EQ(e.y, 900.0f);
        } else if (e.mKind != EK_HELI01 && e.mKind != EK_HELI02 && e.mKind != EK_AIRMINE) {
            EXPECT_TRUE(ordinary(e.mAttitude)) << e.m_fTime;
            // The origin is what the position table gives for attitudes it has no place for, so
            // finding it here would mean that no entry position was looked up.
            EXPECT_EQ(engine::Vec2(e.x, e.y) == engine::Vec2(0, 0), false) << "formations enter from a table position";
        }
    }
}

TEST_F(ScheduleTest, FormationsShareOneDrawAndEveryRequestDrawsAgain) {
    CGlobalData* data = buildTuned();
    std::set<int> firstAttitudes;
    int diveFormationEntries = 0;
    for (int build = 0; build < 30; ++build) {
        const std::vector<FLY_DATA> s = data->getLevelPlaneData(1);
        firstAttitudes.insert(s.front().mAttitude);
        for (std::size_t i = 1; i < s.size(); ++i) {
            // Members of a formation are recognised by having the same kind and following exactly
            // half a second apart. Pairs that fail this belong to different rows and may differ in
            // attitude and position.
            const bool sameFormation = s[i].mKind == s[i - 1].mKind && s[i].m_fTime - s[i - 1].m_fTime == 0.5f;
            if (!sameFormation) continue;
            EXPECT_EQ(s[i].mAttitude, s[i - 1].mAttitude) << s[i].m_fTime;
            EXPECT_EQ(s[i].x, s[i - 1].x) << s[i].m_fTime;
            EXPECT_EQ(s[i].y, s[i - 1].y) << s[i].m_fTime;
            // Counted because dives are the real test of a shared position: the other attitudes
            // have a fixed one, but a dive's x would differ if each plane drew its own.
            if (s[i].mAttitude == FA_TOP_DIVE) ++diveFormationEntries;
        }
    }
    EXPECT_GT(diveFormationEntries, 0) << "the draws included dive formations";
    // One schedule opens with a single attitude out of 15. More than five different ones in 30
    // requests show that the schedule is drawn anew and not reused.
    EXPECT_GT(firstAttitudes.size(), 5u);
}

TEST_F(ScheduleTest, BuiltInGroundScheduleHas16EntriesExceptOnLevel4) {
    CGlobalData* data = buildTuned();
    EXPECT_TRUE(data->getLevelLandData(4).empty());
    // Matched by index with the x values below. Entries 4 and 5, at 30 and 40 s, stand alone; the
    // other entries come in pairs one second apart, and these pairs are compared by kind at the
    // end.
    const float times[] = {10, 11, 20, 21, 30, 40, 50, 51, 60, 61, 70, 71, 90, 91, 100, 101};
    const float xs[] = {240, 360, 360, 240, 320, 320, 240, 360, 240, 360, 240, 360, 240, 360, 240, 360};
    for (int level : {1, 3, 8, 9}) {
        const std::vector<LAND_DATA> s = data->getLevelLandData(level);
        ASSERT_EQ(s.size(), 16u) << "level " << level;
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].m_fTime, times[i]);
            EXPECT_EQ(s[i].x, xs[i]);
            EXPECT_EQ(s[i].y, 730.0f) << "the built-in ground schedule has no y offset";
            EXPECT_GE(s[i].mKind, 0);
            EXPECT_LE(s[i].mKind, 7);
        }
        // Pairs share the kind drawn for their row.
        for (std::size_t i : {0u, 2u, 6u, 8u, 10u, 12u, 14u}) EXPECT_EQ(s[i].mKind, s[i + 1].mKind) << i;
    }
}

// One level per question: Level2 has running times, inheritance and a random attitude, Level3 a
// null element, Level4 elements that are no objects, Level5 a schedule that is no array, Level6 an
// empty one and Level7 unknown numbers. Level1 is left out so that it can serve as a level without
// a schedule.
constexpr const char* kConfiguredPlanes = R"({
    "isUseConfigPlaneData": true,
    "LEVEL_DATA": {
        "Level2": {"PlaneData": [
            {"mKind": 1, "isAddUpTime": false, "m_fTime": 12, "mAttitude": 5, "x": 11, "y": 22},
            {"mKind": 2, "isAddUpTime": true, "m_fTime": 1.5, "mAttitude": 6, "x": 33, "y": 44},
            {"mKind": 3, "isAddUpTime": true, "m_fTime": 2, "isAttitudeFllowePrevious": true, "x": 1, "y": 1},
            {"mKind": 6, "isAddUpTime": false, "m_fTime": 3, "mAttitude": 17, "x": 530, "y": 600},
            {"mKind": 0, "isAddUpTime": true, "m_fTime": 0.25, "mAttitude": 20, "x": 999, "y": 999},
            {"mKind": 9, "m_fTime": 40, "mAttitude": 0, "x": 100, "y": 700}
        ]},
        "Level3": {"PlaneData": [
            {"mKind": 4, "isAttitudeFllowePrevious": true, "m_fTime": 5},
            {"mKind": 5, "isAddUpTime": true, "m_fTime": 1, "mAttitude": 16, "x": 160, "y": 800},
            null,
            {"mKind": 7, "m_fTime": 9, "mAttitude": 19, "x": 240, "y": 900}
        ]},
        "Level4": {"PlaneData": [42, "plane", [1], {"mKind": 2, "m_fTime": 6.5, "mAttitude": 3, "x": 7.5, "y": 8}]},
        "Level5": {"PlaneData": {"mKind": 1}},
        "Level6": {"PlaneData": []},
        "Level7": {"PlaneData": [{"mKind": 77, "m_fTime": 1, "mAttitude": 99, "x": -5, "y": 5}]}
    }
})";

TEST_F(ScheduleTest, ConfiguredAirScheduleAccumulatesAndInherits) {
    CGlobalData* data = buildWithConfig(kConfiguredPlanes);
    const std::vector<FLY_DATA> s = data->getLevelPlaneData(2);
    ASSERT_EQ(s.size(), 6u);
    // The times follow one running value: 12, then + 1.5 = 13.5, then + 2 = 15.5, then 3 as an
    // absolute time, then + 0.25 = 3.25, then 40. The entries keep the document's order and are
    // not sorted by time.
    EXPECT_EQ(s[0].m_fTime, 12.0f);
    EXPECT_EQ(s[0].mAttitude, FA_LEFT_ARC1);
    EXPECT_EQ(engine::Vec2(s[0].x, s[0].y), engine::Vec2(11, 22)) << "ordinary attitudes take the document's x, y";
    EXPECT_EQ(s[1].m_fTime, 13.5f);
    EXPECT_EQ(s[1].mKind, EK_PLANE03);
    EXPECT_EQ(s[2].m_fTime, 15.5f);
    EXPECT_EQ(s[2].mAttitude, FA_RIGHT_ARC1) << "inherited from the previous element";
    // The element's own x and y of 1 are dropped: the position of attitude 6 is looked up instead.
    EXPECT_EQ(engine::Vec2(s[2].x, s[2].y), engine::Vec2(580, 365)) << "with the table position of that attitude";
    EXPECT_EQ(s[3].m_fTime, 3.0f) << "an absolute time restarts the run, backwards too";
    EXPECT_EQ(s[3].mAttitude, FA_MINELAYER);
    EXPECT_EQ(engine::Vec2(s[3].x, s[3].y), engine::Vec2(530, 600));
    EXPECT_EQ(s[4].m_fTime, 3.25f);
    EXPECT_TRUE(ordinary(s[4].mAttitude)) << "FA_RANDOM draws 0..14";
    EXPECT_NE(s[4].x, 999.0f) << "and ignores x, y";
    EXPECT_EQ(s[5].mKind, EK_GHOST);
    EXPECT_EQ(s[5].m_fTime, 40.0f) << "a missing flag means an absolute time";
    EXPECT_EQ(engine::Vec2(s[5].x, s[5].y), engine::Vec2(100, 700));
}

TEST_F(ScheduleTest, ConfiguredRandomAttitudesStayInRange) {
    CGlobalData* data = buildWithConfig(kConfiguredPlanes);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        // Each call draws again, and entry 4 is the one that asks for a random attitude.
        const FLY_DATA e = data->getLevelPlaneData(2)[4];
        ASSERT_TRUE(ordinary(e.mAttitude)) << e.mAttitude;
        // A dive cannot be compared this way, because the lookup would draw another x than the
        // entry's. All other ordinary attitudes have a fixed position.
        if (e.mAttitude != FA_TOP_DIVE) {
            EXPECT_EQ(engine::Vec2(e.x, e.y), data->getPosByFlyAttitude(e.mAttitude));
        }
        seen.insert(e.mAttitude);
    }
    // With 300 draws over 15 attitudes each comes up about 20 times, so one that is missing points
    // to a wrong range and not to chance.
    EXPECT_EQ(seen.size(), 15u) << "every ordinary attitude can be drawn";
}

TEST_F(ScheduleTest, ConfiguredAirScheduleEdgeElements) {
    CGlobalData* data = buildWithConfig(kConfiguredPlanes);
    const std::vector<FLY_DATA> l3 = data->getLevelPlaneData(3);
    // The element after the null is lost as well, so two entries are left and not three.
    ASSERT_EQ(l3.size(), 2u) << "a null element ends the list";
    EXPECT_EQ(l3[0].mAttitude, FA_TOP_DIVE) << "the first element inherits attitude 0";
    EXPECT_GE(l3[0].x, 120.0f);
    EXPECT_LT(l3[0].x, 360.0f);
    EXPECT_EQ(l3[0].y, 730.0f);
    // The inheriting first element sets the running time to 5, and the next adds 1.
    EXPECT_EQ(l3[1].m_fTime, 6.0f);
    EXPECT_EQ(l3[1].mAttitude, FA_HELICOPTER);

    const std::vector<FLY_DATA> l4 = data->getLevelPlaneData(4);
    // The number, the text and the array each still take up an entry, so the real object stays at
    // index 3. This differs from null, which ends the list.
    ASSERT_EQ(l4.size(), 4u) << "elements that are not objects read as all keys missing";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l4[i].mKind, EK_DEFAULT);
        EXPECT_EQ(l4[i].m_fTime, 0.0f);
        EXPECT_EQ(engine::Vec2(l4[i].x, l4[i].y), engine::Vec2(0, 0));
    }
    // The x of 7.5 is not rounded or cut to 7. The whole y of 8 is accepted, and a time may have a
    // fraction, as 6.5 shows.
    EXPECT_EQ(l4[3].x, 0.0f) << "a real x where an integer belongs reads as 0";
    EXPECT_EQ(l4[3].y, 8.0f);
    EXPECT_EQ(l4[3].m_fTime, 6.5f);

    EXPECT_TRUE(data->getLevelPlaneData(5).empty()) << "PlaneData that is not an array";
    EXPECT_TRUE(data->getLevelPlaneData(6).empty());
    EXPECT_TRUE(data->getLevelPlaneData(1).empty()) << "a level without PlaneData";
    EXPECT_TRUE(data->getLevelPlaneData(12).empty()) << "a level the document does not have";
    // The cache follows the latest request, here for a level that does not exist, so the entries
    // of earlier levels must be gone.
    EXPECT_TRUE(data->m_vPlaneSchedule.empty());

    const std::vector<FLY_DATA> l7 = data->getLevelPlaneData(7);
    ASSERT_EQ(l7.size(), 1u);
    EXPECT_EQ(l7[0].mKind, 77) << "unknown kinds are kept: the battle layer consumes them";
    EXPECT_EQ(l7[0].mAttitude, 99);
}

// Ground times add up as in the air: 12, 13.5, 14. From each y 70 is taken: 800 becomes 730 and 70
// becomes 0.
TEST_F(ScheduleTest, ConfiguredGroundScheduleIsSeventyLower) {
    CGlobalData* data = buildWithConfig(R"({
        "isConfigLandData": true,
        "LEVEL_DATA": {
            "Level1": {"LandData": [
                {"mKind": 3, "isAddUpTime": false, "m_fTime": 12, "x": 200, "y": 800},
                {"mKind": 5, "isAddUpTime": true, "m_fTime": 1.5, "x": 300, "y": 70},
                {"mKind": 7, "isAddUpTime": true, "m_fTime": 0.5, "x": "left", "y": 900.5},
                null,
                {"mKind": 1, "m_fTime": 50, "x": 1, "y": 1}
            ]},
            "Level4": {"LandData": [{"mKind": 2, "m_fTime": 3, "x": 100, "y": 750}]},
            "Level5": {"LandData": "none"}
        }
    })");
    const std::vector<LAND_DATA> s = data->getLevelLandData(1);
    // The null ends this list too, so the entry at 50 s does not appear.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].mKind, AK_GREENGUN02);
    EXPECT_EQ(s[0].m_fTime, 12.0f);
    EXPECT_EQ(engine::Vec2(s[0].x, s[0].y), engine::Vec2(200, 730));
    EXPECT_EQ(s[1].m_fTime, 13.5f);
    EXPECT_EQ(s[1].y, 0.0f);
    EXPECT_EQ(s[2].m_fTime, 14.0f);
    // Both the text x and the fractional y read as 0, and the offset is still applied afterwards:
    // 0 - 70 = -70.
    EXPECT_EQ(engine::Vec2(s[2].x, s[2].y), engine::Vec2(0, -70)) << "wrong types read as 0";
    // Level 4 is empty only in the built-in ground schedule; with a configuration its entries are
    // read like those of other levels.
    ASSERT_EQ(data->getLevelLandData(4).size(), 1u) << "a configured level 4 is not special";
    EXPECT_TRUE(data->getLevelLandData(5).empty());
    EXPECT_TRUE(data->getLevelLandData(2).empty());
    // The air schedule has no flag of its own here: built in.
    EXPECT_EQ(data->getLevelPlaneData(1).size(), 192u);
}

} // namespace
