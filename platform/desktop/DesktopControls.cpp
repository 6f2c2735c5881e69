#include "platform/desktop/DesktopControls.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>

#include "engine/input/KeyCode.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/battle/CGameLayer.h"
#include "game/player/CPlayerSprite.h"
#include "platform/desktop/BattleShortcuts.h"
#include "platform/headless/TouchFeed.h"
#include "platform/host/DesktopHostBridge.h"
#include "platform/host/QuitConfirmOverlay.h"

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

QuitConfirmOverlay* quitQuestion() {
    DesktopHostBridge* host = DesktopHostBridge::installed();
    return host ? host->quitQuestion() : nullptr;
}

} // namespace

DesktopControls::DesktopControls(KeyBindings bindings) : m_bindings(std::move(bindings)) {}

bool DesktopControls::handle(const SDL_Event& event, TouchFeed& feed, engine::EventDispatcher& dispatcher) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleActions(m_bindings.actionsForKey(event.key.keysym.sym, event.key.keysym.mod), event.type == SDL_KEYDOWN,
                      event.key.repeat != 0, feed, dispatcher);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        handleActions(m_bindings.actionsForPadButton(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN,
                      false, feed, dispatcher);
        return true;
    default: return m_pads.deviceEvent(event);
    }
}

void DesktopControls::handleActions(const std::vector<InputAction>& actions, bool down, bool repeat, TouchFeed& feed,
                                    engine::EventDispatcher& dispatcher) {
    for (InputAction action : actions) {
        const DirectionOf* direction = directionOf(action);
        // A held key repeats: only the focus follows the repeats.
        if (repeat && !(direction && !BattleShortcuts::inFlight())) continue;
        perform(action, down, feed, dispatcher);
        // One input, one deed: "pad a" bombs in flight and presses elsewhere.
        if (down && (action != InputAction::Bomb || BattleShortcuts::inFlight())) return;
    }
}

bool DesktopControls::pressAnswer() {
    QuitConfirmOverlay* question = quitQuestion();
    if (!question) return false;
    const engine::MenuItem* focused = m_focus.shown() ? m_focus.focused() : nullptr;
    if (focused == question->quitButton() || focused == question->cancelButton()) return false;
    question->quit();
    return true;
}

void DesktopControls::perform(InputAction action, bool down, TouchFeed& feed, engine::EventDispatcher& dispatcher) {
    if (const DirectionOf* d = directionOf(action)) {
        m_pilot.setHeld(d->direction, down);
        if (!down) return;
        if (BattleShortcuts::inFlight())
            m_focus.hide();  // flying: the ring would only hide the battle
        else
            m_focus.move(d->move);
        return;
    }
    if (action == InputAction::Back) {
        if (down)
            feed.keyPressed(dispatcher, engine::KeyCode::Back);
        else
            feed.keyReleased(dispatcher, engine::KeyCode::Back);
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
        if (!pressAnswer()) m_focus.press(dispatcher);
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

void DesktopControls::nudgeFocus(engine::Vec2 stick) {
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

void DesktopControls::step(engine::EventDispatcher& dispatcher, float dt) {
    const engine::Vec2 stick = m_pads.count() ? m_pads.stick() : engine::Vec2{};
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
    m_pilot.setStick(stick);
    const bool wasDown = m_pilot.fingerDown();
    m_pilot.step(dispatcher, dt);
    if (m_bTrace) traceFlight(wasDown);
}

void DesktopControls::traceFlight(bool wasDown) const {
    if (wasDown == m_pilot.fingerDown()) return;
    const CGameLayer* battle = BattleShortcuts::battle();
    if (!battle || !battle->m_pPlayer) return;
    const engine::Vec2 at = battle->m_pPlayer->getPosition();
    std::printf("flight %s at %.1f %.1f\n", m_pilot.fingerDown() ? "starts" : "ends", at.x, at.y);
    std::fflush(stdout);
}

} // namespace platform
