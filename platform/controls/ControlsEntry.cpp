#include "platform/controls/ControlsEntry.h"

#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/menus/CMainUILayer.h"
#include "platform/host/OverlayButton.h"

namespace platform {

namespace {

constexpr engine::Size kButtonSize{200, 44};
constexpr engine::Vec2 kPlace{0, -72};  // settings menu: below the sound toggle, inside the dialog

} // namespace

void ControlsEntry::attach(CMainUILayer* menu, const std::string& caption, std::function<void()> open) {
    if (!menu || !menu->m_pSettingMenu || of(menu)) return;
    auto button = OverlayButton::create(caption, kButtonSize,
                                        [open = std::move(open)](engine::Ref*) { open(); });
    button->setPosition(kPlace);
    menu->m_pSettingMenu->addChild(button, 0, kTag);
}

engine::MenuItem* ControlsEntry::of(const CMainUILayer* menu) {
    if (!menu || !menu->m_pSettingMenu) return nullptr;
    return dynamic_cast<engine::MenuItem*>(menu->m_pSettingMenu->getChildByTag(kTag));
}

} // namespace platform
