#include <gtest/gtest.h>

#include "engine/ui/LabelAtlas.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/menus/MRDLSprite.h"
#include "game/menus/MainUIFixture.h"
#include "game/menus/SelectPlaneLayer.h"

namespace {

using namespace mainui;

constexpr CalendarDate kYesterday{2024, 5, 9};
constexpr CalendarDate kTomorrow{2024, 5, 11};

class SignInTest : public MainUIWorld {
protected:
    // The cards that can be pressed, by day.
    static std::vector<int> enabledDays(MRQDLayer* dialog) {
        std::vector<int> days;
        for (int day = 1; day <= MRQDLayer::kDays; ++day)
            if (dialog->card(day)->isEnabled()) days.push_back(day);
        return days;
    }
    static std::string label(CMainUILayer* menu, int tag) {
        return dynamic_cast<engine::LabelAtlas*>(menu->getChildByTag(tag))->getString();
    }
    void expectStoredDay(CalendarDate date, int nextDay) {
        EXPECT_EQ(store().getIntegerForKey(ProgressStore::kYear), date.year);
        EXPECT_EQ(store().getIntegerForKey(ProgressStore::kMonth), date.month);
        EXPECT_EQ(store().getIntegerForKey(ProgressStore::kDay), date.day);
        EXPECT_EQ(store().getIntegerForKey(ProgressStore::kMrdlNum), nextDay);
    }
    static void expectMenuBack(CMainUILayer* menu) {
        EXPECT_EQ(signInDialog(menu), nullptr);
        EXPECT_TRUE(menu->m_pMenu->isEnabled());
        EXPECT_TRUE(menu->m_pSettingMenu->isEnabled());
        EXPECT_TRUE(menu->m_pPlanePanel->isVisible());
        EXPECT_TRUE(menu->m_pRefitButton->isVisible());
        EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelPlanes);
    }
};

TEST_F(SignInTest, OpensByItselfOnlyWhenTodayIsLaterThanTheLastCollectedDay) {
    struct Case {
        const char* what;
        CalendarDate last;
        bool opens;
    };
    const Case cases[] = {
        {"never collected", {0, 0, 0}, true},
        {"collected yesterday", kYesterday, true},
        {"collected last month", {2024, 4, 30}, true},
        {"collected on 31 December, today 1 January", {2023, 12, 31}, true},
        {"collected today", kToday, false},
        {"clock set back before the collected day", kTomorrow, false},
        {"collected next year", {2025, 1, 1}, false},
    };
    for (const Case& c : cases) {
        if (c.last.year == 2023) LocalDate::setTodayOverride({2024, 1, 1});
        storeSignIn(c.last, 3, true);
        CMainUILayer* menu = openMainMenu();
        MRQDLayer* dialog = signInDialog(menu);
        EXPECT_EQ(dialog != nullptr, c.opens) << c.what;
        if (c.opens) {
            EXPECT_FALSE(store().getBoolForKey(ProgressStore::kIsToDayGet, true)) << c.what << ": a new day";
            EXPECT_EQ(enabledDays(dialog), std::vector<int>{3}) << c.what;
            EXPECT_FALSE(menu->m_pMenu->isEnabled()) << c.what;
            EXPECT_FALSE(menu->m_pPlanePanel->isVisible()) << c.what;
            EXPECT_EQ(dialog->getLocalZOrder(), CMainUILayer::kSignInZ);
        } else {
            EXPECT_TRUE(store().getBoolForKey(ProgressStore::kIsToDayGet)) << c.what;
        }
        LocalDate::setTodayOverride(kToday);
    }
}

TEST_F(SignInTest, CollectingTodaysCardPaysStoresTheDayAndGoesBackToThePlanes) {
    storeSignIn(kYesterday, 1, true);
    CMainUILayer* menu = openMainMenu();
    MRQDLayer* dialog = signInDialog(menu);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->card(1)->isSelected()) << "today's card shows its highlighted look";

    const engine::Vec2 cardAt = centreOf(dialog->card(1));
    tap(dialog->card(1));
    EXPECT_EQ(data->m_nPlayerPoint, 2);
    EXPECT_EQ(store().getIntegerForKey("PlayerPoint"), 2);
    EXPECT_TRUE(store().getBoolForKey(ProgressStore::kIsToDayGet));
    EXPECT_EQ(CGlobalData::sg_nMrdlNum, 2);
    expectStoredDay(kToday, 2);
    expectMenuBack(menu);

    // The reward picture flies from the card to the points counter and is gone.
    engine::Sprite* flying = nullptr;
    for (const auto& child : menu->getChildren())
        if (child->getLocalZOrder() == CMainUILayer::kFlyToZ) flying = dynamic_cast<engine::Sprite*>(child.get());
    ASSERT_NE(flying, nullptr);
    EXPECT_NEAR(flying->getPositionX(), cardAt.x, 0.5f);
    EXPECT_NEAR(flying->getPositionY(), cardAt.y, 0.5f);
    stepFrames(7);
    EXPECT_EQ(label(menu, CMainUILayer::kPointLabelTag), "02") << "the counter follows within 0.1 s";
    stepFrames(25);
    for (const auto& child : menu->getChildren()) EXPECT_NE(child->getLocalZOrder(), CMainUILayer::kFlyToZ);
}

TEST_F(SignInTest, EvenDaysPaySuperBombsAndTheBombCounterFollows) {
    storeSignIn(kYesterday, 4, true);
    CMainUILayer* menu = openMainMenu();
    const int bombs = data->m_nSuperBombNum;
    tap(signInDialog(menu)->card(4));
    EXPECT_EQ(data->m_nSuperBombNum, bombs + 3);
    EXPECT_EQ(store().getIntegerForKey("SuperBombNum"), bombs + 3);
    EXPECT_EQ(data->m_nPlayerPoint, 0);
    stepFrames(7);
    EXPECT_EQ(label(menu, CMainUILayer::kBombLabelTag), "06");
}

TEST_F(SignInTest, OpeningAgainTheSameDayShowsEveryCardDisabledAndPaysNothing) {
    storeSignIn(kYesterday, 2, true);
    CMainUILayer* menu = openMainMenu();
    tap(signInDialog(menu)->card(2));
    const int bombs = data->m_nSuperBombNum;

    tap(menu->m_pSignInButton);
    MRQDLayer* dialog = signInDialog(menu);
    ASSERT_NE(dialog, nullptr) << "the button opens the dialog whatever the date";
    EXPECT_TRUE(enabledDays(dialog).empty());
    EXPECT_FALSE(dialog->card(3)->isSelected());
    tap(dialog->card(3));
    dialog->getQDCallback(dialog->card(3));  // even pressed by other means
    EXPECT_EQ(data->m_nSuperBombNum, bombs);
    EXPECT_EQ(data->m_nPlayerPoint, 0);
    expectStoredDay(kToday, 3);
}

TEST_F(SignInTest, OnlyTodaysCardPays) {
    storeSignIn(kYesterday, 3, true);
    CMainUILayer* menu = openMainMenu();
    MRQDLayer* dialog = signInDialog(menu);
    for (int day : {1, 2, 4, 7}) dialog->getQDCallback(dialog->card(day));
    EXPECT_EQ(data->m_nPlayerPoint, 0);
    EXPECT_EQ(data->m_nSuperBombNum, ProgressStore::kFirstRunSuperBombs);
    EXPECT_EQ(signInDialog(menu), dialog) << "the dialog stays for today's card";
    EXPECT_EQ(enabledDays(dialog), std::vector<int>{3});
}

TEST_F(SignInTest, ClosingWithoutCollectingKeepsTodaysCardForTheNextVisit) {
    storeSignIn(kYesterday, 5, true);
    CMainUILayer* menu = openMainMenu();
    tap(signInDialog(menu)->m_pMenu->convertToWorldSpace({195, 115}));  // the close button
    EXPECT_EQ(data->m_nPlayerPoint, 0);
    expectMenuBack(menu);
    expectStoredDay(kYesterday, 5);

    CMainUILayer* again = openMainMenu();
    MRQDLayer* dialog = signInDialog(again);
    ASSERT_NE(dialog, nullptr) << "the same day's next visit opens it again";
    EXPECT_EQ(enabledDays(dialog), std::vector<int>{5});
    tap(dialog->card(5));
    EXPECT_EQ(data->m_nPlayerPoint, 4);
}

TEST_F(SignInTest, DaySevenPaysFourPointsAndTheNextDayStartsTheLadderAgain) {
    storeSignIn(kYesterday, 7, true);
    CMainUILayer* menu = openMainMenu();
    tap(signInDialog(menu)->card(7));
    EXPECT_EQ(data->m_nPlayerPoint, 4);

    LocalDate::setTodayOverride(kTomorrow);
    CMainUILayer* nextDay = openMainMenu();
    MRQDLayer* dialog = signInDialog(nextDay);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(enabledDays(dialog), std::vector<int>{1});
    tap(dialog->card(1));
    EXPECT_EQ(data->m_nPlayerPoint, 6);
    expectStoredDay(kTomorrow, 2);
}

TEST_F(SignInTest, TheDayCaptionFillsOnlyItsNumber) {
    struct Case {
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {"Day %d", "Day 3"}, {"第%d天", "第3天"},  {"%02d", "03"},   {"%3i!", "  3!"},
        {"%s %d", "%s 3"},   {"%d%d", "3%d"},    {"100%% %d", "100% 3"}, {"%", "%"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MRDLSprite::formatDay(c.format, 3), c.text) << c.format;
}

} // namespace
