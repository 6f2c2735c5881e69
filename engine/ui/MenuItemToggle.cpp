/*
 * Cycles through a list of sub-items, each a full menu item, with m_index naming the current one.
 * The toggle receives the presses and forwards selection to the current sub-item and enabling to
 * all of them. Adding an item or changing the index ends in showSelected(), which updates
 * visibility, size and placement.
 */
#include "engine/ui/MenuItemToggle.h"

namespace engine {

RefPtr<MenuItemToggle> MenuItemToggle::create(Callback callback, const std::vector<RefPtr<MenuItem>>& items) {
    auto toggle = makeRef<MenuItemToggle>();
    toggle->initWithItems(std::move(callback), items);
    return toggle;
}

bool MenuItemToggle::initWithItems(Callback callback, const std::vector<RefPtr<MenuItem>>& items) {
    initWithCallback(std::move(callback));
    for (const auto& item : items) addSubItem(item);
    return true;
}

void MenuItemToggle::addSubItem(const RefPtr<MenuItem>& item) {
    if (!item) return;
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    // A newcomer takes the toggle's enabled state, so it matches the items added earlier.
    item->setEnabled(isEnabled());
    m_items.push_back(item);
    addChild(item.get());
    showSelected();
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return m_index < m_items.size() ? m_items[m_index].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    // This also rejects every index while the list is empty, so the lookups below are in range.
    if (index >= m_items.size()) return;
    const bool wasSelected = isSelected();
    // A pressed look moves with the index: the old sub-item is unselected before the new one is
    // selected, so none stays highlighted while hidden.
    if (wasSelected) m_items[m_index]->unselected();
    m_index = index;
    if (wasSelected) m_items[m_index]->selected();
    showSelected();
}

void MenuItemToggle::showSelected() {
    MenuItem* current = getSelectedItem();
    const Size size = current ? current->getContentSize() : Size{};
    setContentSize(size);
    for (const auto& item : m_items) {
        item->setVisible(item.get() == current);
        item->setAnchorPoint({0.5f, 0.5f});
        item->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
}

void MenuItemToggle::activate() {
    // The base method checks this too, but only after the index would already have moved.
    if (!isEnabled()) return;
    // With three sub-items, index 2 goes to (2 + 1) % 3 = 0.
    if (!m_items.empty()) setSelectedIndex((m_index + 1) % static_cast<unsigned>(m_items.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* current = getSelectedItem()) current->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* current = getSelectedItem()) current->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (const auto& item : m_items) item->setEnabled(enabled);
}

} // namespace engine
