#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/input/EventDispatcher.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/battle/BattleFixture.h"
#include "game/menus/MainUIFixture.h"
#include "game/menus/SelectMission.h"
#include "game/player/CPlayerSprite.h"
#include "platform/controls/ButtonTap.h"
#include "platform/controls/ControlsEntry.h"
#include "platform/desktop/ControlsPage.h"
#include "platform/desktop/DesktopControls.h"
#include "platform/desktop/DesktopKeys.h"
#include "platform/controls/MenuFocus.h"
#include "platform/controls/MissionWheelFocus.h"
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

TEST_F(BattleKeys, FlyingByStickHidesTheRingAsFlyingByKeysDoes) {
    flying();
    auto pad = std::make_unique<VirtualPad>();
    if (!pad->plugged()) GTEST_SKIP() << "SDL cannot make a virtual gamepad here: " << SDL_GetError();
    deliverEvents(keys);
    keys.press(InputAction::Next);  // the battle's own buttons can take the focus
    ASSERT_TRUE(keys.controls.focus().shown());
    pad->stick(0.0f, 1.0f);
    deliverEvents(keys);
    keys.frames(2);
    EXPECT_FALSE(keys.controls.focus().shown()) << "the ring stayed over the battle";
    pad->stick(0.0f, 0.0f);
    deliverEvents(keys);
    pad->button(SDL_CONTROLLER_BUTTON_START, true);
    deliverEvents(keys);
    keys.controls.beforeDraw();
    EXPECT_TRUE(keys.controls.focus().shown()) << "the pause menu opened by pad shows its ring";
    EXPECT_EQ(keys.controls.focus().focused(), layer->m_pReturnItem);
}

// The ring of a button at the frame's edge is drawn inside the frame, its strokes still apart.
TEST(MenuFocusRing, StaysInsideTheDesignFrame) {
    const engine::Size frame{480, 800};
    const struct {
        const char* where;
        engine::Vec2 low, high;
        float minX, maxX, maxY;  // of the outermost stroke
    } cases[] = {
        {"in the middle", {200, 400}, {280, 440}, 200 - 5.0f, 280 + 5.0f, 440 + 5.0f},
        {"at the right edge", {420, 650}, {480, 710}, 420 - 5.0f, 479.5f, 710 + 5.0f},
        {"in the top-left corner", {0, 760}, {60, 800}, 0.5f, 60 + 5.0f, 799.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const engine::Rect outer = MenuFocus::ringStroke(c.low, c.high, 2, frame);
        EXPECT_FLOAT_EQ(outer.getMinX(), c.minX);
        EXPECT_FLOAT_EQ(outer.getMaxX(), c.maxX);
        EXPECT_FLOAT_EQ(outer.getMaxY(), c.maxY);
        for (int n = 1; n < 3; ++n) {
            const engine::Rect inner = MenuFocus::ringStroke(c.low, c.high, n - 1, frame);
            const engine::Rect next = MenuFocus::ringStroke(c.low, c.high, n, frame);
            EXPECT_FLOAT_EQ(next.getMaxX() - inner.getMaxX(), 1.0f) << "strokes " << n - 1 << " and " << n << " merge";
            EXPECT_FLOAT_EQ(inner.getMinY() - next.getMinY(), 1.0f);
        }
    }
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

TEST_F(MenuKeys, TheChosenMissionTakesTheFocusAndUpAndDownTurnTheWheel) {
    signedInToday();
    openMainMenu();
    engine::Director::shared().replaceScene(SelectMission::scene());
    keys.frames(2);
    auto* screen = dynamic_cast<SelectMission*>(
        engine::Director::shared().getRunningScene()->getChildByTag(SelectMission::kLayerTag));
    ASSERT_NE(screen, nullptr);
    engine::MenuItem* mission = platform::MissionWheelFocus::of(screen);
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(keys.controls.focus().focused(), mission) << "the selection starts on its chosen mission";
    const int start = screen->m_nBarIndex;
    const struct {
        InputAction key;
        int index;
    } turns[] = {{InputAction::Down, start - 1}, {InputAction::Up, start}, {InputAction::Up, start + 1}};
    for (const auto& t : turns) {
        keys.press(t.key);
        EXPECT_EQ(screen->m_nBarIndex, t.index);
        EXPECT_EQ(keys.controls.focus().focused(), mission) << "the focus left the mission";
    }
    keys.press(InputAction::Down);
    ASSERT_TRUE(SelectMission::isLevelUnlocked(screen->chosenLevel()));
    keys.press(InputAction::Press);
    keys.frames(2);
    EXPECT_EQ(engine::Director::shared().getRunningScene()->getChildByTag(SelectMission::kLayerTag), nullptr)
        << "Enter on the mission did not start it";
}

class ControlsPageKeys : public MenuKeys {
protected:
    void SetUp() override {
        MenuKeys::SetUp();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        keys.controls.setBindingsFolder(folder.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        MenuKeys::TearDown();
    }
    // The settings dialog's own button opens the page, as Enter on it would.
    platform::ControlsPage* openPage() {
        signedInToday();
        CMainUILayer* menu = openMainMenu();
        menu->settingCallback(nullptr);
        keys.frames(1);
        engine::MenuItem* entry = platform::ControlsEntry::of(menu);
        EXPECT_NE(entry, nullptr) << "the settings dialog has no controls button";
        if (!entry || !keys.controls.focus().focus(entry)) return nullptr;
        keys.press(InputAction::Press);
        keys.frames(1);
        return DesktopControls::controlsPage();
    }
    std::string saved() const {
        std::ifstream in(folder / platform::ControlTable::kFileName);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tessaro-page-" + std::to_string(::getpid()));
};

TEST_F(ControlsPageKeys, ARowPressedTakesTheNextKeyOrButtonAndEscapeCancels) {
    platform::ControlsPage* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(keys.controls.front().kind, platform::FrontDialog::Kind::Controls);
    EXPECT_EQ(keys.controls.focus().focused(), page->row(InputAction::Up)) << "the page starts on its first row";
    const struct {
        const char* what;
        InputAction row;
        SDL_Event input;
        const char* line;  // in bindings.txt afterwards
        bool conflict;
    } cases[] = {
        {"a key replaces the keys", InputAction::Bomb, keyEvent(SDLK_b, true), "bomb = B, pad a\n", false},
        {"Escape cancels", InputAction::Bomb, keyEvent(SDLK_ESCAPE, true), "bomb = B, pad a\n", false},
        {"a button replaces the buttons", InputAction::Bomb, padEvent(SDL_CONTROLLER_BUTTON_X, true),
         "bomb = B, pad x\n", false},
        {"a held modifier names the key", InputAction::Pause, keyEvent(SDLK_p, true, false, KMOD_LCTRL),
         "pause = Ctrl+P, pad start\n", false},
        {"a modifier alone is a key", InputAction::Item, keyEvent(SDLK_RSHIFT, true, false, KMOD_RSHIFT),
         "item = Right Shift, pad y\n", false},
        {"a key of another flight action", InputAction::Item, keyEvent(SDLK_b, true), "item = B, pad y\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(keys.controls.focus().focus(page->row(c.row)));
        keys.press(InputAction::Press);
        ASSERT_TRUE(page->listening());
        keys.controls.handle(c.input, keys.feed, input());
        EXPECT_FALSE(page->listening());
        EXPECT_NE(saved().find(c.line), std::string::npos) << saved();
        EXPECT_EQ(!page->status().empty(), c.conflict) << page->status();
        EXPECT_EQ(DesktopControls::controlsPage(), page) << "the input also closed the page";
    }
    EXPECT_EQ(keys.controls.bindings().actionsForKey(SDLK_b, 0), (std::vector<InputAction>{InputAction::Bomb, InputAction::Item}))
        << "the window does not use what the page shows";

    platform::ButtonTap::on(input(), page->defaultsButton());
    EXPECT_EQ(saved(), platform::KeyBindings::defaultText());
    EXPECT_EQ(keys.controls.bindings().actionsForKey(SDLK_SPACE, 0), std::vector<InputAction>{InputAction::Bomb});

    platform::ButtonTap::on(input(), page->row(InputAction::Up));  // the mouse starts listening...
    ASSERT_TRUE(page->listening());
    platform::ButtonTap::at(input(), {240, 130});  // ...and a click beside the rows cancels
    EXPECT_FALSE(page->listening());
    keys.press(InputAction::Back);
    keys.frames(1);
    EXPECT_EQ(DesktopControls::controlsPage(), nullptr);
    EXPECT_EQ(keys.controls.front().kind, platform::FrontDialog::Kind::Settings) << "Back leaves the settings open";
}

// A bindings.txt that cannot be replaced is kept as it was, and the page says so.
TEST_F(ControlsPageKeys, AFailedWriteKeepsThePlayersFile) {
    platform::ControlsPage* page = openPage();
    ASSERT_NE(page, nullptr);
    const std::filesystem::path file = folder / platform::ControlTable::kFileName;
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "mine");
    platform::ButtonTap::on(input(), page->row(InputAction::Bomb));
    keys.controls.handle(keyEvent(SDLK_b, true), keys.feed, input());
    EXPECT_TRUE(std::filesystem::exists(file / "mine"));
    EXPECT_NE(page->status().find("the old one is kept"), std::string::npos) << page->status();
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
