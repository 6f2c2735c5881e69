/*
 * Plays a host that reports ready videos and answers out of turn, and checks what the game pays
 * and what stays on screen. The helpers call the native entry points of the Android host directly,
 * open a battle or menu, and press an offer's watch button; requests then show up as names in the
 * fixture's call list. The tests take a snapshot of the counters and of the visible screen, send
 * answers and compare. They cover answers without a request, repeated answers, answers from
 * another thread and answers that arrive after the screen was replaced.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/app/CGameScene.h"
#include "game/battle/CGameLayer.h"
#include "game/menus/MainUIFixture.h"
#include "game/menus/RefitLayer.h"
#include "game/menus/VedioLayer.h"
#include "game/player/CPlayerSprite.h"
#include "game/player/ItemKinds.h"

// A host that answers when it likes: with no request, twice, after the screen that asked is
// gone, with any number. The game pays each watched video once, to the offer that asked, and
// otherwise leaves every screen as it was.
namespace {

using namespace mainui;

// Takes the same native entry as the Android host, with null for the Java environment and object.
// To an open request a result of 1 means watched; the other numbers sent here must pay nothing.
// Called on the test's own thread it takes effect before it returns, which lets the tests check
// the counters without a step.
void answer(int result) { Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, result); }
// Leads to CGlobalData::isRewordADOK being set; without it the offers do not open.
void ready() { Java_com_zorvik_vantor_Tessaro_tellRewordADOK(nullptr, nullptr); }
bool paused() { return engine::Director::shared().isPaused(); }

template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    // GoogleTest accepts only letters, digits and underscores here and wants each name once per
    // suite, so the case tables use names without spaces.
    return param.param.name;
}

// The counters a video can pay into.
struct Purse {
    int points = 0;
    int bombs = 0;
    int lives = 0;
    // Compares all three counters at once, so a payment into the wrong one fails as well.
    bool operator==(const Purse&) const = default;
};
// Must stay in the namespace of Purse: GoogleTest finds it by argument lookup and prints with it
// when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Purse& p) {
    return out << "{points " << p.points << ", bombs " << p.bombs << ", lives " << p.lives << "}";
}

// What a player sees of a battle.
struct BattleLook {
    int state = 0;
    bool paused = false;
    bool results = false;
    bool bombOffer = false;
    bool reviveOffer = false;
    bool pauseButton = false;
    bool operator==(const BattleLook&) const = default;
};
std::ostream& operator<<(std::ostream& out, const BattleLook& b) {
    // The two offers are printed as adjacent digits, bomb first: 10 means that only the bomb offer
    // is up.
    return out << "{state " << b.state << ", paused " << b.paused << ", results " << b.results << ", offers "
               << b.bombOffer << b.reviveOffer << ", pause button " << b.pauseButton << "}";
}

// What a player sees of the main menu.
struct MenuLook {
    int panel = 0;
    bool videoOffer = false;
    bool refitPanel = false;
    bool paused = false;
    bool operator==(const MenuLook&) const = default;
};
std::ostream& operator<<(std::ostream& out, const MenuLook& m) {
    return out << "{panel " << m.panel << ", offer " << m.videoOffer << ", refit " << m.refitPanel << ", paused "
               << m.paused << "}";
}

class HostileHostWorld : public MainUIWorld {
protected:
    // Filled by position, so the order must follow the fields of Purse; all three are int and a
    // swap would still compile.
    Purse purse() const { return {data->m_nPlayerPoint, data->m_nSuperBombNum, data->m_nLifeNumber}; }

    static BattleLook look(const CGameLayer* battle) {
        return {battle->m_nGameState,
                paused(),
                battle->m_pResultPanel->isVisible(),
                battle->m_pBombVideoLayer->isVisible(),
                battle->m_pReviveVideoLayer->isVisible(),
                battle->m_pPauseButton->isEnabled()};
    }
    static MenuLook look(const CMainUILayer* menu) {
        // The refit panel may not have been created yet, as on a menu just opened; null then
        // counts as hidden.
        return {menu->m_nCurPanel, menu->m_pVideoLayer->isVisible(),
                menu->m_pRefitPanel && menu->m_pRefitPanel->isVisible(), paused()};
    }

    // A battle of level 1 replacing whatever runs, entered and stepped once.
    CGameLayer* openBattle() {
        data->setLevelID(0);
        engine::Director& director = engine::Director::shared();
        auto scene = CGameScene::scene();
        if (director.getRunningScene())
            director.replaceScene(scene);
        else
            director.runWithScene(scene);
        // The director is shared, and the screen left behind may have paused it through an offer
        // or the pause menu; the new battle has to start running.
        director.resume();
        stepFrames(1);
        return CGameLayer::getInstance();
    }

    // The refit-point offer on the refit panel, its watch button pressed.
    CMainUILayer* askForRefitPoint() {
        signedInToday();
        CMainUILayer* menu = openMainMenu();
        menu->refitAirPlane(nullptr);
        ready();
        menu->showVideoDialog();
        tap(menu->m_pVideoLayer->m_pWatchButton);
        return menu;
    }
    // The super-bomb offer of a battle with no bombs left, its watch button pressed.
    CGameLayer* askForBomb() {
        // Adding the negative of the stock makes it zero, for instance 3 + -3; only then does
        // firing lead to the offer instead of a bomb.
        data->addSuperBombNum(-data->m_nSuperBombNum);
        CGameLayer* battle = openBattle();
        ready();
        battle->fireBombCallback(nullptr);
        tap(battle->m_pBombVideoLayer->m_pWatchButton);
        return battle;
    }
    // The revive offer of a battle whose last life is lost, its watch button pressed.
    CGameLayer* askForRevive() {
        CGameLayer* battle = openBattle();
        ready();
        battle->toPopBuyLeftDialog();
        tap(battle->m_pReviveVideoLayer->m_pWatchButton);
        return battle;
    }

    int videoRequests() const {
        int n = 0;
        for (const std::string& call : hostCalls) n += call == "showRewordAD";
        return n;
    }
};

// ---------------------------------------------------------------- answers nobody asked for

enum class Screen { MainMenu, RefitPanel, Battle, PausedBattle, LostBattle, FinishedBattle };

struct StrayCase {
    const char* name;
    Screen screen;
};
std::ostream& operator<<(std::ostream& out, const StrayCase& c) { return out << c.name; }

class StrayAnswerTest : public HostileHostWorld, public ::testing::WithParamInterface<StrayCase> {
protected:
    // Brings the screen up; returns the battle for the battle screens.
    CGameLayer* open(Screen screen) {
        switch (screen) {
        case Screen::MainMenu: signedInToday(); openMainMenu(); return nullptr;
        case Screen::RefitPanel: signedInToday(); openMainMenu()->refitAirPlane(nullptr); return nullptr;
        case Screen::Battle: return openBattle();
        case Screen::PausedBattle: {
            CGameLayer* battle = openBattle();
            battle->pauseCallback(nullptr);
            return battle;
        }
        case Screen::LostBattle: {
            CGameLayer* battle = openBattle();
            // Scored without setting m_bLevelPassed, which is what separates this case from the
            // finished one below.
            battle->scoreCurLevel();
            return battle;
        }
        case Screen::FinishedBattle: {
            CGameLayer* battle = openBattle();
            data->m_bLevelPassed = true;
            battle->scoreCurLevel();
            // Plays on until the battle reports itself finished, for at most 3600 frames; the
            // check after the loop turns a battle that never ends into a failure instead of a
            // hang.
            for (int i = 0; i < 60 * 60 && battle->m_nGameState != BS_FINISHED; ++i) stepFrames(1);
            EXPECT_EQ(battle->m_nGameState, BS_FINISHED);
            return battle;
        }
        }
        return nullptr;
    }
};

TEST_P(StrayAnswerTest, PaysNothingAndLeavesTheScreenAsItWas) {
    // A ready report may come at any time too; it only makes the next offer possible.
    ready();
    ready();
    CGameLayer* battle = open(GetParam().screen);
    // Snapshots are taken after the screen is up, so changes made while opening it do not count
    // against the answers.
    const Purse before = purse();
    const BattleLook battleBefore = battle ? look(battle) : BattleLook{};
    const MenuLook menuBefore = battle ? MenuLook{} : look(CMainUILayer::getInstance());

    // A watched answer twice, a declined one, then numbers outside both and the ends of the int
    // range.
    for (int result : {1, 1, 0, 2, -1, INT_MIN, INT_MAX}) {
        answer(result);
        EXPECT_EQ(purse(), before) << "result " << result;
        if (battle)
            EXPECT_EQ(look(battle), battleBefore) << "result " << result;
        else
            EXPECT_EQ(look(CMainUILayer::getInstance()), menuBefore) << "result " << result;
    }
    // Gives anything the answers may have put off until a later frame the chance to show.
    stepFrames(2);
    EXPECT_EQ(purse(), before);
    EXPECT_EQ(videoRequests(), 0);
    EXPECT_TRUE(CGlobalData::isRewordADOK) << "an answer does not use up a ready video it did not show";
}

INSTANTIATE_TEST_SUITE_P(Screens, StrayAnswerTest,
                         ::testing::Values(StrayCase{"MainMenu", Screen::MainMenu},
                                           StrayCase{"RefitPanel", Screen::RefitPanel},
                                           StrayCase{"Battle", Screen::Battle},
                                           StrayCase{"PausedBattle", Screen::PausedBattle},
                                           StrayCase{"LostBattle", Screen::LostBattle},
                                           StrayCase{"FinishedBattle", Screen::FinishedBattle}),
                         caseName<StrayCase>);

// ---------------------------------------------------------------- one request, several answers

TEST_F(HostileHostWorld, EachOfferTakesTheFirstAnswerAndIgnoresTheRest) {
    struct Offer {
        const char* name;
        Purse reward;
    };
    const Offer offers[] = {{"refit point", {1, 0, 0}}, {"super bomb", {0, 1, 0}}, {"revive", {0, 0, 1}}};
    // The first number decides: {0, 1} must pay nothing although a watched answer follows, and {7,
    // 1, 1} treats an unknown number as not watched and still uses up the request.
    const std::vector<int> answerRuns[] = {{1, 1}, {1, 0}, {1, 1, 0, 1}, {0, 1}, {7, 1, 1}};
    for (const Offer& offer : offers) {
        for (const std::vector<int>& answers : answerRuns) {
            const std::string name = offer.name;
            CGameLayer* battle = nullptr;
            if (name == "refit point") {
                askForRefitPoint();
            } else {
                battle = name == "super bomb" ? askForBomb() : askForRevive();
            }
            const bool watched = answers.front() == 1;
            const std::string what = name + ", first answer " + std::to_string(answers.front());
            // The rounds share one world, so payments are measured as differences from here.
            const Purse before = purse();
            for (int result : answers) answer(result);
            const Purse after = purse();
            // For the super bomb and {1, 1, 0, 1} this is {0, 1, 0}: the stock goes from 0 to 1
            // and the three later answers add nothing.
            const Purse paid = watched ? offer.reward : Purse{};
            EXPECT_EQ(after.points - before.points, paid.points) << what;
            EXPECT_EQ(after.bombs - before.bombs, paid.bombs) << what;
            EXPECT_EQ(after.lives - before.lives, paid.lives) << what;
            if (battle) {
                EXPECT_FALSE(paused()) << what;
                const bool lost = name == "revive" && !watched;
                EXPECT_EQ(battle->m_pResultPanel->isVisible(), lost) << what << ": only a declined revive ends it";
                EXPECT_EQ(battle->m_pPauseButton->isEnabled(), !lost) << what;
            }
            EXPECT_EQ(videoRequests(), 1) << what;
            // Each of the 15 rounds expects one request, so the list starts empty again.
            hostCalls.clear();
        }
    }
}

TEST_F(HostileHostWorld, ARevivePaidOnceBringsOnePlaneAndTheLivesBackToZero) {
    // Starting from zero lives makes the figures below absolute: 1 after the answer, 0 again once
    // the new plane has taken it.
    data->addLife(-data->m_nLifeNumber);
    CGameLayer* battle = askForRevive();
    answer(1);
    answer(1);
    EXPECT_EQ(data->m_nLifeNumber, 1);
    // Set by hand in place of the explosion's end; the next step sees it and brings in a plane at
    // the cost of one life.
    battle->m_pPlayer->m_nState = CPlayerSprite::kExplosionOver;  // the plane that was lost
    stepFrames(1);
    EXPECT_LT(battle->m_pPlayer->m_nState, CPlayerSprite::kDestroyed) << "a new plane";
    EXPECT_EQ(data->m_nLifeNumber, 0);
    EXPECT_TRUE(battle->m_pPlayer->isExistItem(IK_IRONCURTAIN));
    answer(1);
    stepFrames(1);
    EXPECT_EQ(data->m_nLifeNumber, 0) << "a third answer revives nothing";
    EXPECT_FALSE(battle->m_pResultPanel->isVisible());
}

TEST_F(HostileHostWorld, RepeatedReadyReportsStillAllowOneRequestPerShowing) {
    CGameLayer* battle = askForBomb();
    ready();
    ready();
    // A second press on the same offer while its video is pending must not reach the host.
    tap(battle->m_pBombVideoLayer->m_pWatchButton);
    battle->fireBombCallback(nullptr);  // the engine is paused under the offer
    EXPECT_EQ(videoRequests(), 1) << "the request already sent is the one answered";
    answer(1);
    EXPECT_EQ(data->m_nSuperBombNum, 1);

    // The reports that came while the video played make the next offer possible, once.
    data->addSuperBombNum(-1);
    // The paid bomb has been taken away again, so the stock is 1 - 1 = 0 and firing leads to an
    // offer.
    battle->fireBombCallback(nullptr);
    ASSERT_TRUE(battle->m_pBombVideoLayer->isVisible());
    tap(battle->m_pBombVideoLayer->m_pWatchButton);
    answer(1);
    answer(1);
    EXPECT_EQ(videoRequests(), 2);
    EXPECT_EQ(data->m_nSuperBombNum, 1);
    // The second request used the ready state and nothing has reported since, so the stock of zero
    // no longer leads to an offer.
    data->addSuperBombNum(-1);
    battle->fireBombCallback(nullptr);
    EXPECT_FALSE(battle->m_pBombVideoLayer->isVisible()) << "no new report, no offer";
}

// ---------------------------------------------------------------- answers from another thread

TEST_F(HostileHostWorld, AnswersFromAnotherThreadWaitForTheNextFrame) {
    CGameLayer* battle = askForBomb();
    const Purse before = purse();
    std::thread host([] {
        ready();
        answer(1);
        answer(1);
    });
    // Joining before the step puts all three calls in place before the frame that handles them, so
    // the outcome does not depend on timing.
    host.join();
    EXPECT_EQ(purse(), before) << "nothing changes between two frames";
    EXPECT_TRUE(battle->m_pBombVideoLayer->isVisible());
    stepFrames(1);
    EXPECT_EQ(purse().bombs, before.bombs + 1) << "paid once, on the game's thread";
    EXPECT_FALSE(battle->m_pBombVideoLayer->isVisible());
    EXPECT_FALSE(paused());
    stepFrames(2);
    EXPECT_EQ(purse().bombs, before.bombs + 1);
}

// ---------------------------------------------------------------- the screen changed meanwhile

enum class Ask { RefitPoint, Bomb, Revive };
enum class Then { MainMenu, Battle, PausedBattle };

struct LateCase {
    const char* name;
    Ask ask;
    Then then;
    // What a result of 1 must add to the counters after the change of screen; for a result of 0
    // the test expects no payment, whatever stands here.
    Purse paidWhenWatched;
};
std::ostream& operator<<(std::ostream& out, const LateCase& c) { return out << c.name; }

class LateAnswerTest : public HostileHostWorld, public ::testing::WithParamInterface<LateCase> {
protected:
    void askAndLeave(const LateCase& c) {
        switch (c.ask) {
        case Ask::RefitPoint: askForRefitPoint(); break;
        case Ask::Bomb: askForBomb(); break;
        case Ask::Revive: askForRevive(); break;
        }
        ASSERT_EQ(videoRequests(), 1);
        if (c.then == Then::MainMenu) {
            // The way a battle leaves (the pause menu's button); a menu is simply replaced.
            if (CGameLayer* battle = CGameLayer::getInstance()) battle->backMainCallback(nullptr);
            signedInToday();
            openMainMenu();
        } else {
            CGameLayer* battle = openBattle();
            if (c.then == Then::PausedBattle) battle->pauseCallback(nullptr);
        }
        stepFrames(1);
    }
};

TEST_P(LateAnswerTest, PaysWhatCanStillBePaidAndLeavesTheNewScreenAlone) {
    const LateCase& c = GetParam();
    for (int result : {1, 0}) {
        askAndLeave(c);
        const Purse before = purse();
        CGameLayer* battle = c.then == Then::MainMenu ? nullptr : CGameLayer::getInstance();
        const BattleLook battleBefore = battle ? look(battle) : BattleLook{};
        const MenuLook menuBefore = battle ? MenuLook{} : look(CMainUILayer::getInstance());

        answer(result);
        answer(result);
        stepFrames(1);
        const Purse paid = result == 1 ? c.paidWhenWatched : Purse{};
        const Purse after = purse();
        EXPECT_EQ(after, (Purse{before.points + paid.points, before.bombs + paid.bombs, before.lives + paid.lives}))
            << "result " << result;
        if (battle) {
            BattleLook expected = battleBefore;
            // One step ran since the snapshot, so a running battle may have moved to its next
            // state by itself; its state is taken over and only the bound below guards it. A
            // paused battle must match in state too.
            if (!battleBefore.paused) expected.state = battle->m_nGameState;  // it kept flying
            EXPECT_EQ(look(battle), expected) << "result " << result;
            EXPECT_LE(battle->m_nGameState, BS_BOSS) << "result " << result << ": the new battle must go on";
        } else {
            EXPECT_EQ(look(CMainUILayer::getInstance()), menuBefore) << "result " << result;
        }
        // askAndLeave expects exactly one request, so the second round must not see the first
        // one's.
        hostCalls.clear();
    }
}

// NOTE: a revive answered after its battle is gone cannot be handled (no battle to revive):
// it is dropped. A watched refit-point or bomb video still pays into the stored stock.
INSTANTIATE_TEST_SUITE_P(
    Offers, LateAnswerTest,
    ::testing::Values(LateCase{"RefitPointThenMenu", Ask::RefitPoint, Then::MainMenu, {1, 0, 0}},
                      LateCase{"RefitPointThenBattle", Ask::RefitPoint, Then::Battle, {1, 0, 0}},
                      LateCase{"BombThenMenu", Ask::Bomb, Then::MainMenu, {0, 1, 0}},
                      LateCase{"BombThenBattle", Ask::Bomb, Then::Battle, {0, 1, 0}},
                      LateCase{"BombThenPausedBattle", Ask::Bomb, Then::PausedBattle, {0, 1, 0}},
                      LateCase{"ReviveThenMenu", Ask::Revive, Then::MainMenu, {0, 0, 0}},
                      LateCase{"ReviveThenBattle", Ask::Revive, Then::Battle, {0, 0, 0}},
                      LateCase{"ReviveThenPausedBattle", Ask::Revive, Then::PausedBattle, {0, 0, 0}}),
    caseName<LateCase>);

} // namespace
