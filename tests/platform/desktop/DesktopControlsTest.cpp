#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/input/EventDispatcher.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/battle/BattleFixture.h"
#include "game/menus/MainUIFixture.h"
#include "game/player/CPlayerSprite.h"
#include "platform/desktop/ButtonTap.h"
#include "platform/desktop/DesktopControls.h"
#include "platform/desktop/DesktopKeys.h"
#include "platform/desktop/MenuFocus.h"
#include "platform/headless/AppControl.h"
#include "platform/headless/StepLoop.h"
#include "platform/headless/TouchFeed.h"
#include "platform/host/DesktopHostBridge.h"
#include "platform/host/QuitConfirmOverlay.h"

using desktopkeys::deliverEvents;
using desktopkeys::input;
using desktopkeys::keyEvent;
using desktopkeys::Keys;
using desktopkeys::padEvent;
using desktopkeys::VirtualPad;
using gameworld::stepFrames;
using platform::DesktopControls;
using platform::InputAction;
using platform::KeyboardPilot;
using platform::MenuFocus;

namespace {

class BattleKeys : public BattleTest {
protected:
    CPlayerSprite* flying() {
        startQuietBattle(1);
        stepFrames(70);  // past the entry flight
        EXPECT_EQ(layer->m_pPlayer->m_nState, CPlayerSprite::kActive);
        return layer->m_pPlayer;
    }
    Keys keys;
};

TEST_F(BattleKeys, HeldArrowsFlyThePlaneAsADraggedFingerWould) {
    const struct {
        InputAction action;
        engine::Vec2 way;
    } cases[] = {{InputAction::Left, {-1, 0}}, {InputAction::Up, {0, 1}}, {InputAction::Right, {1, 0}}};
    CPlayerSprite* plane = flying();
    for (const auto& c : cases) {
        const engine::Vec2 start = plane->getPosition();
        keys.hold(c.action, true);
        keys.frames(10);
        keys.hold(c.action, false);
        keys.frames(5);  // let go: the plane stops where the finger stopped
        const engine::Vec2 moved = plane->getPosition() - start;
        const float expected = KeyboardPilot::kFingerSpeed * 10 * gameworld::kDt;
        EXPECT_NEAR(moved.x, c.way.x * expected, 0.5f);
        EXPECT_NEAR(moved.y, c.way.y * expected, 0.5f);
    }
}

TEST_F(BattleKeys, BombItemAndPauseKeysPressTheirButtons) {
    flying();
    data->addSuperBombNum(2 - data->m_nSuperBombNum);
    keys.press(InputAction::Bomb);
    EXPECT_EQ(data->m_nSuperBombNum, 1);

    data->m_nHoldItemKind = IK_SUPERGUN;
    keys.frames(1);
    keys.press(InputAction::Item);
    EXPECT_EQ(data->m_nHoldItemKind, IK_DEFAULT) << "the held item was not used";

    keys.press(InputAction::Pause);
    EXPECT_TRUE(engine::Director::shared().isPaused());
    EXPECT_TRUE(layer->m_pReturnItem->isVisible());
    keys.press(InputAction::Bomb);  // no bombs while paused
    EXPECT_EQ(data->m_nSuperBombNum, 1);
    keys.press(InputAction::Pause);
    EXPECT_FALSE(engine::Director::shared().isPaused());
    EXPECT_FALSE(layer->m_pPauseOverlay->isVisible());
}

TEST_F(BattleKeys, WhilePausedTheArrowsMoveTheFocusOverThePauseMenu) {
    CPlayerSprite* plane = flying();
    keys.press(InputAction::Back);  // the back key reaches the battle: it pauses
    ASSERT_TRUE(engine::Director::shared().isPaused());
    const engine::Vec2 parked = plane->getPosition();
    keys.hold(InputAction::Down, true);
    keys.frames(10);
    keys.hold(InputAction::Down, false);
    EXPECT_EQ(plane->getPosition(), parked);
    const auto items = MenuFocus::candidates(scene.get());
    ASSERT_NE(std::find(items.begin(), items.end(), layer->m_pReturnItem), items.end());
    ASSERT_TRUE(keys.controls.focus().focus(layer->m_pReturnItem));
    keys.press(InputAction::Press);
    EXPECT_FALSE(engine::Director::shared().isPaused()) << "Enter on the return button resumes";
}

TEST_F(BattleKeys, WindowEventsGoThroughTheBindings) {
    flying();
    data->addSuperBombNum(5 - data->m_nSuperBombNum);
    const struct {
        SDL_Event event;
        int bombsLeft;
        bool paused;
    } steps[] = {
        {keyEvent(SDLK_SPACE, true), 4, false},
        {keyEvent(SDLK_SPACE, true, true), 4, false},  // a held key's repeats fire nothing more
        {keyEvent(SDLK_SPACE, false), 4, false},
        {padEvent(SDL_CONTROLLER_BUTTON_A, true), 3, false},  // A bombs in flight...
        {padEvent(SDL_CONTROLLER_BUTTON_A, false), 3, false},
        {keyEvent(SDLK_RETURN, true), 3, false},  // ...Enter never does
        {padEvent(SDL_CONTROLLER_BUTTON_B, true), 3, false},
        {padEvent(SDL_CONTROLLER_BUTTON_B, false), 3, true},  // B is the back key: released, it pauses
        {padEvent(SDL_CONTROLLER_BUTTON_START, true), 3, false},  // Start resumes
        {keyEvent(SDLK_p, true), 3, true},
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(n++);
        EXPECT_TRUE(keys.controls.handle(s.event, keys.feed, input()));
        EXPECT_EQ(data->m_nSuperBombNum, s.bombsLeft);
        EXPECT_EQ(engine::Director::shared().isPaused(), s.paused);
    }
}

TEST_F(BattleKeys, AGamepadPluggedInMidBattleFliesBombsAndPullingItOutPausesTheBattle) {
    CPlayerSprite* plane = flying();
    data->addSuperBombNum(3 - data->m_nSuperBombNum);
    auto pad = std::make_unique<VirtualPad>();
    if (!pad->plugged()) GTEST_SKIP() << "SDL cannot make a virtual gamepad here: " << SDL_GetError();
    deliverEvents(keys);
    EXPECT_EQ(keys.controls.gamepads(), 1u);
    EXPECT_EQ(keys.controls.padNotice().text(), "Gamepad connected: test pad");
    const engine::Vec2 start = plane->getPosition();
    pad->stick(-1.0f, 0.0f);
    deliverEvents(keys);
    keys.frames(10);
    EXPECT_NEAR(plane->getPosition().x, start.x - KeyboardPilot::kFingerSpeed * 10 * gameworld::kDt, 1.0f);
    pad->stick(0.0f, 0.0f);
    pad->button(SDL_CONTROLLER_BUTTON_A, true);
    deliverEvents(keys);
    pad->button(SDL_CONTROLLER_BUTTON_A, false);
    deliverEvents(keys);
    EXPECT_EQ(data->m_nSuperBombNum, 2) << "A fires the bomb in flight";

    pad->stick(1.0f, 0.0f);
    deliverEvents(keys);
    pad->unplug();
    deliverEvents(keys);
    EXPECT_EQ(keys.controls.gamepads(), 0u);
    const engine::Vec2 parked = plane->getPosition();
    keys.frames(5);
    EXPECT_EQ(plane->getPosition(), parked) << "a pad pulled out mid-tilt flies on";
    EXPECT_TRUE(engine::Director::shared().isPaused()) << "the battle did not wait for its player";
    EXPECT_TRUE(layer->m_pPauseOverlay->isVisible());
    EXPECT_EQ(keys.controls.padNotice().text(), "Gamepad disconnected: test pad");
    keys.controls.beforeDraw();
    EXPECT_NE(keys.controls.padNotice().band(), nullptr);
    keys.press(InputAction::Press);  // the keyboard carries on from the pause menu's Resume
    EXPECT_FALSE(engine::Director::shared().isPaused());
}

class MenuKeys : public mainui::MainUIWorld {
protected:
    void SetUp() override {
        MainUIWorld::SetUp();
        platform::AppControl::reset();
        platform::DesktopHostBridge::installFor(platform::Options{});
    }
    void TearDown() override {
        platform::StepLoop::setStepHook({});
        platform::AppControl::reset();
        MainUIWorld::TearDown();
    }
    std::vector<engine::MenuItem*> buttons() { return MenuFocus::candidates(engine::Director::shared().getRunningScene()); }
    Keys keys;
};

TEST_F(MenuKeys, TabWalksEveryButtonInReadingOrderAndEnterPressesIt) {
    signedInToday();
    CMainUILayer* menu = openMainMenu();
    const auto items = buttons();
    ASSERT_GE(items.size(), 5u);
    for (size_t i = 1; i < items.size(); ++i) {
        const engine::Vec2 a = platform::ButtonTap::centreOf(items[i - 1]), b = platform::ButtonTap::centreOf(items[i]);
        EXPECT_TRUE(a.y > b.y + MenuFocus::kRowTolerance || (std::abs(a.y - b.y) <= MenuFocus::kRowTolerance && a.x < b.x))
            << "button " << i << " is out of reading order";
    }
    EXPECT_EQ(items.front(), menu->m_pPlaneButton) << "the top-left button comes first";
    std::vector<engine::MenuItem*> visited;
    for (size_t i = 0; i <= items.size(); ++i) {
        keys.press(InputAction::Next);
        visited.push_back(keys.controls.focus().focused());
    }
    EXPECT_EQ(std::vector<engine::MenuItem*>(visited.begin(), visited.end() - 1), items);
    EXPECT_EQ(visited.back(), items.front()) << "Tab wraps round";
    keys.press(InputAction::Previous);
    EXPECT_EQ(keys.controls.focus().focused(), items.back());

    ASSERT_TRUE(keys.controls.focus().focus(menu->m_pSettingButton));
    keys.press(InputAction::Press);
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelSettings);
}

TEST_F(MenuKeys, ArrowsGoToTheNearestButtonThatWay) {
    signedInToday();
    CMainUILayer* menu = openMainMenu();
    ASSERT_TRUE(keys.controls.focus().focus(menu->m_pPlaneButton));
    keys.press(InputAction::Right);
    EXPECT_EQ(keys.controls.focus().focused(), menu->m_pSignInButton);
    keys.press(InputAction::Left);
    EXPECT_EQ(keys.controls.focus().focused(), menu->m_pPlaneButton);
    keys.press(InputAction::Up);  // nothing above the top row: the focus stays
    EXPECT_EQ(keys.controls.focus().focused(), menu->m_pPlaneButton);
    ASSERT_TRUE(keys.controls.focus().focus(menu->m_pSignInButton));
    keys.press(InputAction::Down);  // the settings button, a little lower in the same row, is beside
    const engine::MenuItem* below = keys.controls.focus().focused();
    ASSERT_NE(below, nullptr);
    EXPECT_NE(below, menu->m_pSettingButton);
    EXPECT_LT(platform::ButtonTap::centreOf(below).y,
              platform::ButtonTap::centreOf(menu->m_pSignInButton).y - MenuFocus::kRowTolerance);
}

TEST_F(MenuKeys, AOnAFocusedButtonPressesIt) {
    signedInToday();
    CMainUILayer* menu = openMainMenu();
    ASSERT_TRUE(keys.controls.focus().focus(menu->m_pSettingButton));
    keys.controls.handle(padEvent(SDL_CONTROLLER_BUTTON_A, true), keys.feed, input());
    keys.controls.handle(padEvent(SDL_CONTROLLER_BUTTON_A, false), keys.feed, input());
    EXPECT_EQ(menu->m_nCurPanel, CMainUILayer::kPanelSettings);
}

TEST_F(MenuKeys, APushedStickMovesTheFocusOneButtonUntilItComesBack) {
    signedInToday();
    CMainUILayer* menu = openMainMenu();
    VirtualPad pad;
    if (!pad.plugged()) GTEST_SKIP() << "SDL cannot make a virtual gamepad here: " << SDL_GetError();
    deliverEvents(keys);
    ASSERT_TRUE(keys.controls.focus().focus(menu->m_pPlaneButton));
    pad.stick(1.0f, 0.0f);
    deliverEvents(keys);
    keys.frames(20);  // held over: still one button
    EXPECT_EQ(keys.controls.focus().focused(), menu->m_pSignInButton);
    pad.stick(0.0f, 0.0f);
    deliverEvents(keys);
    keys.frames(1);
    pad.stick(1.0f, 0.0f);
    deliverEvents(keys);
    keys.frames(1);
    EXPECT_EQ(keys.controls.focus().focused(), menu->m_pMoreGameButton);
}

TEST_F(MenuKeys, ADialogInFrontKeepsTheFocusToItsOwnButtons) {
    CMainUILayer* menu = openMainMenu();  // first visit of the day: the sign-in dialog is up
    MRQDLayer* dialog = signInDialog(menu);
    ASSERT_NE(dialog, nullptr);
    const auto items = buttons();
    ASSERT_FALSE(items.empty());
    for (engine::MenuItem* item : items) {
        bool inDialog = false;
        for (engine::Node* n = item; n; n = n->getParent()) inDialog |= n == dialog;
        EXPECT_TRUE(inDialog) << "a button behind the dialog can take the focus";
    }
}

TEST_F(MenuKeys, TheQuitQuestionStartsOnKeepPlayingSoEscapeOrEnterNeverQuits) {
    const struct {
        const char* keys;
        std::vector<InputAction> after;  // what the player presses once the question is up
        bool quits;
    } cases[] = {
        {"Escape Escape", {InputAction::Back}, false},
        {"Escape Enter", {InputAction::Press}, false},
        {"Escape Tab Tab Enter", {InputAction::Next, InputAction::Next, InputAction::Press}, false},
        {"Escape Left Enter: Quit chosen", {InputAction::Left, InputAction::Press}, true},
    };
    signedInToday();
    openMainMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        keys.press(InputAction::Back);
        platform::QuitConfirmOverlay* question = platform::DesktopHostBridge::installed()->quitQuestion();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(buttons(), (std::vector<engine::MenuItem*>{question->quitButton(), question->cancelButton()}));
        keys.controls.beforeDraw();
        EXPECT_EQ(keys.controls.focus().focused(), question->cancelButton()) << "the question starts on Keep playing";
        for (InputAction action : c.after) keys.press(action);
        EXPECT_EQ(platform::AppControl::quitRequested(), c.quits);
        if (c.quits) break;
        EXPECT_EQ(platform::DesktopHostBridge::installed()->quitQuestion(), nullptr) << "the question stayed";
    }
}

} // namespace
