#include "platform/desktop/DesktopControls.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <utility>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/menus/CMainUILayer.h"
#include "platform/controls/ControlsEntry.h"
#include "platform/desktop/ControlsPage.h"
#include "platform/host/HostOverlay.h"

namespace platform {

DesktopControls::DesktopControls(KeyBindings bindings) : m_bindings(std::move(bindings)) {
    m_player.onFullScreen = [this] {
        if (onFullScreen) onFullScreen();
    };
    m_player.onScreenshot = [this] {
        if (onScreenshot) onScreenshot();
    };
    m_player.onRefresh = [this] {
        ControlsEntry::attach(CMainUILayer::getInstance(), ControlsPage::entryCaption(), [this] { openControlsPage(); });
    };
}

ControlsPage* DesktopControls::controlsPage() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    auto* page = scene ? dynamic_cast<ControlsPage*>(scene->getChildByTag(ControlsPage::kTag)) : nullptr;
    return page && page->isRunning() ? page : nullptr;
}

void DesktopControls::openControlsPage() {
    engine::Scene* scene = HostOverlay::targetScene();
    if (!scene || controlsPage()) return;
    scene->addChild(ControlsPage::create(m_bindings, [this](const KeyBindings& b) { return keep(b); }),
                    ControlsPage::kZOrder, ControlsPage::kTag);
}

std::string DesktopControls::keep(const KeyBindings& bindings) {
    m_bindings = bindings;
    std::string why;
    if (m_folder.empty() || bindings.save(m_folder, why)) return "";
    std::fprintf(stderr, "tessaro: %s\n", why.c_str());
    return why;
}

bool DesktopControls::captured(const SDL_Event& event) {
    ControlsPage* page = controlsPage();
    if (!page || !page->listening()) return false;
    KeyBindings::Input input;
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        input.pad = true;
        input.code = event.cbutton.button;
    } else if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        input = KeyBindings::inputOfKey(event.key.keysym.sym, event.key.keysym.mod);
    } else {
        return event.type == SDL_KEYDOWN;  // a held key's repeats bind nothing
    }
    m_player.keysUsed();
    // A key SDL cannot name could not be written down, nor read back.
    if (!KeyBindings::nameOf(input).empty()) page->capture(input);
    return true;
}

bool DesktopControls::handle(const SDL_Event& event, TouchFeed& feed, engine::EventDispatcher& dispatcher) {
    if (captured(event)) return true;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        m_player.handleActions(m_bindings.actionsForKey(event.key.keysym.sym, event.key.keysym.mod),
                               event.type == SDL_KEYDOWN, event.key.repeat != 0, static_cast<int>(event.key.keysym.sym),
                               feed, dispatcher);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        m_player.handleActions(m_bindings.actionsForPadButton(event.cbutton.button),
                               event.type == SDL_CONTROLLERBUTTONDOWN, false,
                               PlayerControls::padInput(event.cbutton.button), feed, dispatcher);
        return true;
    default: return deviceEvent(event, dispatcher);
    }
}

bool DesktopControls::deviceEvent(const SDL_Event& event, engine::EventDispatcher& dispatcher) {
    using Kind = GamepadInput::Change::Kind;
    const GamepadInput::Change change = m_pads.deviceEvent(event);
    if (change.kind != Kind::None) m_player.padChanged(change.kind == Kind::Connected, change.name, dispatcher);
    return change.handled;
}

void DesktopControls::step(engine::EventDispatcher& dispatcher, float dt) {
    m_player.step(dispatcher, dt, m_pads.count() ? m_pads.stick() : engine::Vec2{});
}

} // namespace platform
