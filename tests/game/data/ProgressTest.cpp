/*
 * Checks how the player's progress passes between the members of the global data and the key-value
 * store on disk. A test builds the data over a temporary store, changes it through members or
 * methods, then reads the file through a freshly opened store or builds again, which stands for
 * the next start of the game. Some changes reach the store at once, while others wait for a save
 * call, so the order of change, save and rebuild matters. The sign-in tests also replace today's
 * date and use static fields, which isMRDL loads from the store.
 */
#include "DataTestSupport.h"

#include "game/data/ProgressStore.h"

namespace {

using ProgressTest = DataTest;

TEST_F(ProgressTest, FirstRunInitialisesTheStoreBeforeReadingIt) {
    // The build has to come first, because it is what writes the first-run values that the
    // reopened store then shows.
    CGlobalData* data = buildTuned();
    engine::KeyValueStore store = reopenStore();
    EXPECT_TRUE(store.getBoolForKey("isExisted"));
    EXPECT_TRUE(store.getBoolForKey("PLAYEROWN00"));
    for (int k = 1; k < 8; ++k) {
        const std::string key = ProgressStore::playerOwnKey(k);
        EXPECT_TRUE(store.hasKey(key)) << key;
        // The fallback is the opposite of the expected value, so a missing key cannot pass for a
        // stored false. The reads below use -1 and the negated value for the same reason.
        EXPECT_FALSE(store.getBoolForKey(key, true)) << key;
    }
    struct IntKey {
        const char* key;
        int value;
    };
    for (IntKey k : {IntKey{"StarNumber", 0}, IntKey{"PlayerPoint", 0}, IntKey{"PlayerSpeed", 0},
                     IntKey{"PlayerArmor", 0}, IntKey{"PlayerAttack", 0}, IntKey{"PlayerBouns", 0},
                     IntKey{"Level01Point", 0}, IntKey{"Level07Point", 0}, IntKey{"Level01Score", 0},
                     IntKey{"Level08Score", 0}, IntKey{"LevelUnlock", 0}, IntKey{"PlaneUnlock", 0},
                     IntKey{"SuperBombNum", 3}, IntKey{"LifeNumber", 1}}) {
        EXPECT_TRUE(store.hasKey(k.key)) << k.key;
        EXPECT_EQ(store.getIntegerForKey(k.key, -1), k.value) << k.key;
    }
    // Probes the first keys past the end: points are kept up to level 7, scores up to level 8.
    EXPECT_FALSE(store.hasKey("Level08Point"));
    EXPECT_FALSE(store.hasKey("Level09Score"));
    EXPECT_FALSE(store.hasKey("nYear")) << "the sign-in date is absent until the first reward";
    struct BoolKey {
        const char* key;
        bool value;
    };
    for (BoolKey k : {BoolKey{"Music", true}, BoolKey{"FX", true}, BoolKey{"Touch", true},
                      BoolKey{"Gravity", false}, BoolKey{"Run", true}, BoolKey{"Double", false}})
        EXPECT_EQ(store.getBoolForKey(k.key, !k.value), k.value) << k.key;
    for (const char* key : {"MusicValue", "FXValue", "Difficulty"}) EXPECT_EQ(store.getFloatForKey(key), 1.0f) << key;

    // The members are loaded back from the store.
    EXPECT_EQ(data->m_nSuperBombNum, 3);
    EXPECT_EQ(data->m_nLifeNumber, 1);
    EXPECT_TRUE(data->m_bMusic);
    EXPECT_TRUE(data->m_bFX);
    EXPECT_FALSE(data->m_bGravity);
    EXPECT_TRUE(data->m_bRun);
    EXPECT_EQ(data->m_fDifficulty, 1.0f);
    EXPECT_TRUE(data->getPlayerOwn(PK_DEFAULT));
    for (int k = 1; k < 8; ++k) EXPECT_FALSE(data->getPlayerOwn(static_cast<PLAYER_KINDS>(k))) << k;
}

TEST_F(ProgressTest, LaterRunsLoadTheStoredProgressWithoutReinitialising) {
    {
        CGlobalData* data = buildTuned();
        // Assigning the members changes memory only. saveFighterConfigure stores the upgrade
        // values and setOption the settings, whereas addSuperBombNum and setLevelID need no save
        // call afterwards.
        data->m_nPlayerPoint = 4;
        data->m_nPlayerArmor = 2;
        data->m_nPlayerBouns = 7;
        data->saveFighterConfigure();
        data->m_bMusic = false;
        data->m_bGravity = true;
        data->m_fFXValue = 0.25f;
        data->setOption();
        data->addSuperBombNum(5);
        data->setLevelID(4);
    }
    // A second build over the same store. The bombs come back as the 3 of the first run plus 5,
    // and choosing level 4 has moved the unlocked level to 4.
    CGlobalData* data = buildTuned();
    EXPECT_EQ(data->m_nPlayerPoint, 4);
    EXPECT_EQ(data->m_nPlayerArmor, 2);
    EXPECT_EQ(data->m_nPlayerBouns, 7);
    EXPECT_FALSE(data->m_bMusic);
    EXPECT_TRUE(data->m_bGravity);
    EXPECT_EQ(data->m_fFXValue, 0.25f);
    EXPECT_EQ(data->m_nSuperBombNum, 8);
    EXPECT_EQ(data->m_nLevelUnlock, 4);
}

TEST_F(ProgressTest, AbsentKeysReadAsTheirDefaults) {
    {
        engine::KeyValueStore store(m_store->path());
        store.setBoolForKey("isExisted", true); // initialised once, then the keys were lost
        // The flag has to be in the file before the build below reads it.
        store.flush();
    }
    CGlobalData* data = buildTuned();
    // Zero here, not the 3 bombs and 1 life of a first run: those are written into a new store and
    // do not serve as fallbacks for missing keys.
    EXPECT_EQ(data->m_nSuperBombNum, 0);
    EXPECT_EQ(data->m_nLifeNumber, 0);
    EXPECT_FALSE(data->m_bMusic);
    EXPECT_FALSE(data->m_bRun);
    EXPECT_EQ(data->m_fMusicValue, 0.0f);
    EXPECT_FALSE(reopenStore().hasKey("SuperBombNum")) << "no first-run values when the store says it exists";
}

TEST_F(ProgressTest, CountersAreStoredAtOnce) {
    struct Case {
        int livesBefore, add, livesAfter;
    };
    // Lives stop at 9: 7 + 5 gives 9, not 12. The last case starts at the largest int, where a
    // plain addition would overflow before any limit could be applied.
    for (Case c : {Case{7, 5, 9}, Case{1, 1, 2}, Case{9, 1, 9}, Case{0, 0, 0}, Case{2147483647, 5, 9}}) {
        CGlobalData* data = buildTuned();
        // Set in memory only; addLife works from this value and stores the result, so the file
        // must show the new total.
        data->m_nLifeNumber = c.livesBefore;
        data->addLife(c.add);
        EXPECT_EQ(data->m_nLifeNumber, c.livesAfter) << c.livesBefore << " + " << c.add;
        EXPECT_EQ(reopenStore().getIntegerForKey("LifeNumber"), c.livesAfter);
    }
    CGlobalData* data = buildTuned();
    data->addSuperBombNum(2);
    data->addSuperBombNum(1000);
    // The first-run 3, plus 2, plus 1000.
    EXPECT_EQ(reopenStore().getIntegerForKey("SuperBombNum"), 1005) << "bombs have no cap";
    data->addPlayerPoint(3);
    data->addPlayerPoint(2);
    EXPECT_EQ(data->m_nPlayerPoint, 5);
    EXPECT_EQ(reopenStore().getIntegerForKey("PlayerPoint"), 5);
}

TEST_F(ProgressTest, DefaultPlaneIsAlwaysOwned) {
    CGlobalData* data = buildTuned();
    data->setPlayerOwn(PK_DEFAULT, false);
    // The false really is stored, yet getPlayerOwn answers true for the default plane whatever the
    // store holds.
    EXPECT_FALSE(reopenStore().getBoolForKey("PLAYEROWN00", true));
    EXPECT_TRUE(data->getPlayerOwn(PK_DEFAULT));
    data->setPlayerOwn(PK_GHOST, true);
    EXPECT_TRUE(reopenStore().getBoolForKey("PLAYEROWN06"));
    EXPECT_TRUE(data->getPlayerOwn(PK_GHOST));
    // Kinds run from 0 to 7. Setting 12 writes nothing, and asking for it gives false.
    data->setPlayerOwn(static_cast<PLAYER_KINDS>(12), true);
    EXPECT_FALSE(reopenStore().hasKey("PLAYEROWN12")) << "no keys for kinds that do not exist";
    EXPECT_FALSE(data->getPlayerOwn(static_cast<PLAYER_KINDS>(12)));
}

TEST_F(ProgressTest, ChipsAddOrReplace) {
    CGlobalData* data = buildTuned();
    EXPECT_EQ(data->getChip("PK_GHOST_CHIP"), 0);
    // With true the amount is added, so two calls make 0 + 1 + 1 = 2; with false, as further down,
    // it replaces the stored count.
    data->saveChip("PK_GHOST_CHIP", 1, true);
    data->saveChip("PK_GHOST_CHIP", 1, true);
    EXPECT_EQ(data->getChip("PK_GHOST_CHIP"), 2);
    EXPECT_EQ(reopenStore().getIntegerForKey("PK_GHOST_CHIP"), 2);
    data->saveChip("PK_GHOST_CHIP", 0, false);
    EXPECT_EQ(reopenStore().getIntegerForKey("PK_GHOST_CHIP", -1), 0);
    // A null name is ignored when saving and reads as 0.
    data->saveChip(nullptr, 3, true);
    EXPECT_EQ(data->getChip(nullptr), 0);
}

TEST_F(ProgressTest, DailySignInComparesCalendarDays) {
    struct Case {
        CalendarDate recorded, today;
        bool newDay;
    };
    const Case cases[] = {
        {{2023, 12, 31}, {2024, 1, 1}, true},  // across the year end
        {{2024, 3, 9}, {2024, 3, 9}, false},   // same day
        {{2024, 3, 9}, {2024, 3, 10}, true},
        {{2024, 2, 28}, {2024, 3, 1}, true},   // across a month end
        {{2024, 3, 10}, {2024, 3, 9}, false},  // clock set back a day
        {{2025, 1, 1}, {2024, 12, 31}, false}, // clock set back across a year end
        {{2024, 5, 1}, {2024, 4, 30}, false},
        {{2024, 4, 1}, {2024, 3, 31}, false},
        {{0, 0, 0}, {2024, 3, 9}, true},       // never collected
    };
    for (const Case& c : cases) {
        // Each row gets its own store, since a date saved by the row before would otherwise count
        // as recorded.
        newStore();
        buildTuned();
        LocalDate::setTodayOverride(c.recorded);
        // saveMRDL records whatever today is, so the recorded date is put in force first and
        // exchanged only afterwards. Year 0 stands for a reward not yet collected: nothing is
        // saved, and the absent keys read as 0.
        if (c.recorded.year != 0) CGlobalData::saveMRDL();
        LocalDate::setTodayOverride(c.today);
        // The year decides before the month and the month before the day: 2024-1-1 is later than
        // 2023-12-31 although its month and day are smaller. The call also loads the recorded date
        // into the static fields, so it must run before they are checked.
        EXPECT_EQ(CGlobalData::isMRDL(), c.newDay)
            << c.recorded.year << "-" << c.recorded.month << "-" << c.recorded.day << " -> " << c.today.year << "-"
            << c.today.month << "-" << c.today.day;
        EXPECT_EQ(CGlobalData::sg_nYear, c.recorded.year);
        EXPECT_EQ(CGlobalData::sg_nMonth, c.recorded.month);
        EXPECT_EQ(CGlobalData::sg_nDay, c.recorded.day);
        EXPECT_EQ(CGlobalData::sg_nMrdlNum, 1) << "absent or stored as 1";
    }
}

TEST_F(ProgressTest, SaveMrdlStoresTodayAndTheLadderDay) {
    buildTuned();
    LocalDate::setTodayOverride({2024, 7, 14});
    CGlobalData::sg_nMrdlNum = 5;
    CGlobalData::saveMRDL();
    engine::KeyValueStore store = reopenStore();
    EXPECT_EQ(store.getIntegerForKey("nYear"), 2024);
    EXPECT_EQ(store.getIntegerForKey("nMonth"), 7);
    EXPECT_EQ(store.getIntegerForKey("nDay"), 14);
    EXPECT_EQ(store.getIntegerForKey("nMrdlNum"), 5);
    // Overwritten in memory, so that the 5 expected below can come only from the store.
    CGlobalData::sg_nMrdlNum = 1;
    EXPECT_FALSE(CGlobalData::isMRDL());
    EXPECT_EQ(CGlobalData::sg_nMrdlNum, 5) << "isMRDL reads the stored ladder day";
}

TEST_F(ProgressTest, LadderDayOutsideOneToSevenStartsAgain) {
    struct Case {
        int stored, loaded;
    };
    // 7 is the last valid day and is kept; 8 and above, 0 and negative values all go back to 1.
    for (Case c : {Case{9, 1}, Case{8, 1}, Case{7, 7}, Case{1, 1}, Case{0, 1}, Case{-3, 1}}) {
        buildTuned();
        {
            // Changes the stored day between two builds: the first has set the store up, the
            // second loads the changed value. The block closes this store before then.
            engine::KeyValueStore store(m_store->path());
            store.setIntegerForKey("nMrdlNum", c.stored);
            store.flush();
        }
        buildTuned();
        CGlobalData::isMRDL();
        EXPECT_EQ(CGlobalData::sg_nMrdlNum, c.loaded) << "stored " << c.stored;
    }
}

TEST_F(ProgressTest, ParsesTheTodayOverride) {
    EXPECT_EQ(LocalDate::parse("2024-02-29"), (CalendarDate{2024, 2, 29}));
    EXPECT_EQ(LocalDate::parse("1999-12-31"), (CalendarDate{1999, 12, 31}));
    // Digits, separators and length must match exactly, and the day must exist: 2023 has no 29
    // February, 2024 does. The text with "+1" has the right length, but a number reader that
    // accepts signs would take it for month 1.
    for (const char* bad : {"2023-02-29", "2024-13-01", "2024-00-10", "2024-04-31", "2024-4-01", "24-04-01",
                            "2024/04/01", "2024-04-01x", "", "abcd-ef-gh", "0000-01-01", "2024-+1-01"})
        EXPECT_FALSE(LocalDate::parse(bad).has_value()) << bad;
}

TEST_F(ProgressTest, TodayWithoutOverrideIsARealDate) {
    // Any override still in force would be returned here instead of the clock's date. Only ranges
    // can be checked, as the real date changes.
    const CalendarDate today = LocalDate::today();
    EXPECT_GE(today.year, 2020);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    EXPECT_GE(today.day, 1);
    EXPECT_LE(today.day, 31);
}

TEST_F(ProgressTest, UnreadableStoreStartsAsAFirstRun) {
    // The 99 must not come through: a store that cannot be read counts as new, so the first-run
    // values replace it and isExisted is set again.
    m_store->write("UserDefault.store", "LifeNumber=99\n\x00\xff");
    CGlobalData* data = buildTuned();
    EXPECT_EQ(data->m_nLifeNumber, 1);
    EXPECT_EQ(data->m_nSuperBombNum, 3);
    EXPECT_TRUE(reopenStore().getBoolForKey("isExisted"));
}

} // namespace
