/*
 * Turns one touch at a time into presses on the menu's child items. A touch that begins on a
 * usable item is claimed and that item is held in m_selectedItem; moves toggle its selected state,
 * and the end or cancellation goes through releasePressedItem(), which clears the press.
 * Activation comes last, after the menu's own state has been reset.
 */
#include "engine/ui/Menu.h"

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

namespace engine {

RefPtr<Menu> Menu::create() {
    auto menu = makeRef<Menu>();
    menu->init();
    return menu;
}

RefPtr<Menu> Menu::createWithItems(const std::vector<RefPtr<MenuItem>>& items) {
    auto menu = create();
    for (const auto& item : items)
        if (item) menu->addChild(item);
    return menu;
}

Menu::Menu() {
    const Size visible = Director::shared().getVisibleSize();
    setPosition(visible.width * 0.5f, visible.height * 0.5f);
}

bool Menu::init() {
    Layer::init();
    setTouchEnabled(true);
    return true;
}

void Menu::setEnabled(bool enabled) { m_enabled = enabled; }

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    const auto& children = getChildren();
    // Walks the children backwards so that where two items overlap, the later child gets the
    // touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) return item;
    }
    return nullptr;
}

bool Menu::pressedItemUsable() const {
    // The item may be removed, hidden or disabled while a finger is on it, so this is asked again
    // on moves and at the end.
    return m_selectedItem && m_selectedItem->getParent() == this && m_selectedItem->isVisible() &&
           m_selectedItem->isEnabled() && m_enabled;
}

void Menu::releasePressedItem() {
    // An item the finger has already left is unselected, so the check avoids a second unselected()
    // call.
    if (m_selectedItem && m_selectedItem->isSelected()) m_selectedItem->unselected();
    m_selectedItem = nullptr;
    m_tracking = false;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // While one press is tracked a second finger is refused, so it cannot replace the pressed
    // item.
    if (m_tracking || !m_enabled || !isVisible()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    m_selectedItem = item;
    m_tracking = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!m_tracking || !m_selectedItem) return;
    const bool on = pressedItemUsable() && m_selectedItem->containsWorldPoint(touch->getLocation());
    if (on && !m_selectedItem->isSelected()) m_selectedItem->selected();
    if (!on && m_selectedItem->isSelected()) m_selectedItem->unselected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!m_tracking) return;
    // The callback may remove this menu; keep it and the item alive until we are done.
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> item = m_selectedItem;
    // Decided before the release, because pressedItemUsable() reads m_selectedItem and the release
    // clears it.
    const bool activate = pressedItemUsable() && item->containsWorldPoint(touch->getLocation());
    releasePressedItem();
    if (activate) item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) { releasePressedItem(); }

void Menu::onExit() {
    releasePressedItem();
    Layer::onExit();
}

} // namespace engine
