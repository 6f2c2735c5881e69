#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/ControlsPanel.h"
#include "platform/desktop/KeyBindings.h"
#include "platform/host/HostOverlay.h"

namespace engine {
class LabelTTF;
class MenuItem;
class MenuItemSprite;
} // namespace engine

namespace platform {

// The desktop's page of controls over the settings dialog: one row per action with its keys
// and buttons, in the player's language. A row pressed listens: the next key or gamepad
// button pressed becomes the action's key (or button), in place of its keys (or buttons).
// Escape cancels listening, so Escape itself is bound only in bindings.txt or by Defaults;
// a click beside the rows cancels too. A key two actions of one place share is warned about
// on the page; Defaults puts every action back. Each change is handed on at once (the window
// uses it and writes bindings.txt). It takes every touch and key; Back closes it.
class ControlsPage : public ControlsPanel {
public:
    static constexpr int kZOrder = HostOverlay::kZOrder;

    // Says why the bindings could not be kept (empty: kept).
    using OnChange = std::function<std::string(const KeyBindings&)>;

    static engine::RefPtr<ControlsPage> create(KeyBindings bindings, OnChange onChange);
    // The settings dialog's button to the page, in the device language.
    static std::string entryCaption();

    ControlsPage(KeyBindings bindings, OnChange onChange)
        : m_bindings(std::move(bindings)), m_onChange(std::move(onChange)) {}
    bool init() override;

    void listen(InputAction action);
    // The next key or button while listening; Escape (a plain key) cancels. False when the
    // page was not listening.
    bool capture(const KeyBindings::Input& input);
    void cancel();
    void restoreDefaults();
    void close();

    bool listening() const { return m_listening.has_value(); }
    const KeyBindings& bindings() const { return m_bindings; }
    const std::string& status() const;
    engine::MenuItem* row(InputAction action) const { return m_rows[static_cast<size_t>(action)]; }
    engine::MenuItemSprite* defaultsButton() const { return m_pDefaultsButton; }
    engine::MenuItemSprite* backButton() const { return m_pBackButton; }
    engine::MenuItem* firstRow() const override { return row(InputAction::Up); }
    engine::MenuItem* closeButton() const override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(int keyCode, engine::Event* event) override;

private:
    void buildRows();
    void buildButtons();
    void changed();
    void refresh();
    void say(const std::string& text, bool warning);
    std::string inputsText(InputAction action) const;
    std::string conflictsText() const;

    KeyBindings m_bindings;
    OnChange m_onChange;
    std::optional<InputAction> m_listening;
    std::vector<engine::MenuItem*> m_rows;
    std::vector<engine::LabelTTF*> m_inputLabels;
    engine::LabelTTF* m_pStatus = nullptr;
    engine::MenuItemSprite* m_pDefaultsButton = nullptr;
    engine::MenuItemSprite* m_pBackButton = nullptr;
    std::string m_status;
};

} // namespace platform
