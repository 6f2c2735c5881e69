#include "platform/controls/PlayerControls.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/battle/CGameLayer.h"
#include "game/menus/SelectMission.h"
#include "game/player/CPlayerSprite.h"
#include "platform/controls/BattleShortcuts.h"
#include "platform/controls/ButtonTap.h"
#include "platform/controls/MissionWheelFocus.h"
#include "platform/headless/TouchFeed.h"

namespace platform {

namespace {

struct DirectionOf {
    InputAction action;
    KeyboardPilot::Direction direction;
    MenuFocus::Move move;
};

constexpr DirectionOf kDirections[] = {
    {InputAction::Up, KeyboardPilot::Up, MenuFocus::Move::Up},
    {InputAction::Down, KeyboardPilot::Down, MenuFocus::Move::Down},
    {InputAction::Left, KeyboardPilot::Left, MenuFocus::Move::Left},
    {InputAction::Right, KeyboardPilot::Right, MenuFocus::Move::Right},
};

const DirectionOf* directionOf(InputAction action) {
    for (const DirectionOf& d : kDirections)
        if (d.action == action) return &d;
    return nullptr;
}

int actionInput(InputAction action) { return -1000 - static_cast<int>(action); }

} // namespace

void PlayerControls::handleActions(const std::vector<InputAction>& actions, bool down, bool repeat, int input,
                                   TouchFeed& feed, engine::EventDispatcher& dispatcher) {
    for (InputAction action : actions) {
        const DirectionOf* direction = directionOf(action);
        // A held key repeats: only the focus follows the repeats.
        if (repeat && !(direction && !BattleShortcuts::inFlight())) continue;
        act(action, down, input, feed, dispatcher);
        // One input, one deed: "pad a" bombs in flight and presses elsewhere.
        if (down && (action != InputAction::Bomb || BattleShortcuts::inFlight())) break;
    }
    m_guard.used(input);
}

void PlayerControls::perform(InputAction action, bool down, TouchFeed& feed, engine::EventDispatcher& dispatcher) {
    act(action, down, actionInput(action), feed, dispatcher);
    m_guard.used(actionInput(action));
}

void PlayerControls::refreshFront() {
    MissionWheelFocus::attach(engine::Director::shared().getRunningScene());
    if (onRefresh) onRefresh();
    FrontDialog now = FrontDialog::find();
    const bool arrived = !now.sameAs(m_front);
    m_front = std::move(now);
    if (arrived) m_guard.opened(m_front.duringPlay);
    m_focus.follow(m_front, arrived, m_bKeysLast);
}

void PlayerControls::direct(InputAction action, bool down) {
    const DirectionOf* d = directionOf(action);
    m_pilot.setHeld(d->direction, down);
    if (!down) return;
    if (BattleShortcuts::inFlight())
        m_focus.hide();  // flying: the ring would only hide the battle
    else if (!turnWheel(d->move))
        m_focus.move(d->move);
}

bool PlayerControls::turnWheel(MenuFocus::Move move) {
    if (m_front.kind != FrontDialog::Kind::MissionSelection || move == MenuFocus::Move::Left ||
        move == MenuFocus::Move::Right)
        return false;
    auto* screen = static_cast<SelectMission*>(m_front.node);
    engine::MenuItem* mission = MissionWheelFocus::of(screen);
    if (!mission || m_focus.focused() != mission || !MissionWheelFocus::turn(screen, move == MenuFocus::Move::Up))
        return false;
    m_focus.focus(mission);  // shows the ring on it
    return true;
}

void PlayerControls::back(bool down, int input, TouchFeed& feed, engine::EventDispatcher& dispatcher) {
    if (down) {
        m_bBackArmed = decides(input);
        m_backFront = m_front;
        return;
    }
    if (!std::exchange(m_bBackArmed, false) || !m_front.sameAs(m_backFront)) return;
    if (m_front.kind == FrontDialog::Kind::Other) return;  // a loading screen or a fade answers nothing
    if (m_front.back)
        ButtonTap::on(dispatcher, m_front.back);
    else
        feed.key(dispatcher, engine::KeyCode::Back);
}

void PlayerControls::act(InputAction action, bool down, int input, TouchFeed& feed,
                          engine::EventDispatcher& dispatcher) {
    m_bKeysLast = true;
    refreshFront();
    if (directionOf(action)) {
        direct(action, down);
        return;
    }
    if (action == InputAction::Back) {
        back(down, input, feed, dispatcher);
        return;
    }
    if (!down) return;
    switch (action) {
    case InputAction::Bomb:
        if (BattleShortcuts::inFlight()) BattleShortcuts::bomb(dispatcher);
        break;
    case InputAction::Item:
        if (BattleShortcuts::inFlight()) BattleShortcuts::useItem(dispatcher);
        break;
    case InputAction::Pause: BattleShortcuts::togglePause(dispatcher); break;
    case InputAction::Next: m_focus.move(MenuFocus::Move::Next); break;
    case InputAction::Previous: m_focus.move(MenuFocus::Move::Previous); break;
    case InputAction::Press:
        if (decides(input)) m_focus.press(dispatcher);
        break;
    case InputAction::FullScreen:
        if (onFullScreen) onFullScreen();
        break;
    case InputAction::Screenshot:
        if (onScreenshot) onScreenshot();
        break;
    default: break;
    }
}

void PlayerControls::beforeDraw() {
    refreshFront();
    m_focus.update();
    m_padNotice.update();
}

void PlayerControls::mouseUsed() {
    m_bKeysLast = false;
    m_focus.hide();
}

void PlayerControls::windowLeft(engine::EventDispatcher& dispatcher) {
    m_pilot.release(dispatcher);
    BattleShortcuts::pause(dispatcher);
}

void PlayerControls::nudgeFocus(engine::Vec2 stick) {
    if (stick.length() < kStickCentred) {
        m_bStickCentred = true;
        return;
    }
    if (!m_bStickCentred || stick.length() < kStickNudge) return;
    m_bStickCentred = false;
    if (std::fabs(stick.x) > std::fabs(stick.y))
        m_focus.move(stick.x > 0 ? MenuFocus::Move::Right : MenuFocus::Move::Left);
    else
        m_focus.move(stick.y > 0 ? MenuFocus::Move::Up : MenuFocus::Move::Down);
}

void PlayerControls::padChanged(bool connected, const std::string& name, engine::EventDispatcher& dispatcher) {
    if (!connected) {
        // Whatever the pad held is let go; a battle in play waits for its player.
        m_pilot.release(dispatcher);
        BattleShortcuts::pause(dispatcher);
    }
    m_padNotice.show(connected, name);
}

void PlayerControls::step(engine::EventDispatcher& dispatcher, float dt, engine::Vec2 stick) {
    m_guard.advance(dt);
    m_padNotice.step(dt);
    refreshFront();
    if (!BattleShortcuts::inFlight()) {
        m_pilot.lift(dispatcher);
        nudgeFocus(stick);
        return;
    }
    if (m_bTrace && !m_bFlightTraced) {
        // Scripts that fly by keys wait for this line: before it, keys fly nothing.
        m_bFlightTraced = true;
        std::printf("in flight\n");
        std::fflush(stdout);
    }
    if (stick.length() >= kStickCentred) {
        // Flying by stick is flying too: the ring goes, and comes back with the next dialog.
        m_bKeysLast = true;
        m_focus.hide();
    }
    m_pilot.setStick(stick);
    const bool wasDown = m_pilot.fingerDown();
    m_pilot.step(dispatcher, dt);
    if (m_bTrace) traceFlight(wasDown);
}

void PlayerControls::traceFlight(bool wasDown) const {
    if (wasDown == m_pilot.fingerDown()) return;
    const CGameLayer* battle = BattleShortcuts::battle();
    if (!battle || !battle->m_pPlayer) return;
    const engine::Vec2 at = battle->m_pPlayer->getPosition();
    std::printf("flight %s at %.1f %.1f\n", m_pilot.fingerDown() ? "starts" : "ends", at.x, at.y);
    std::fflush(stdout);
}

} // namespace platform
