/*
 * Holds the callback and the selected and enabled flags that a menu drives, and answers whether a
 * point hits the item.
 */
#include "engine/ui/MenuItem.h"

namespace engine {

RefPtr<MenuItem> MenuItem::create(Callback callback) {
    auto item = makeRef<MenuItem>();
    item->initWithCallback(std::move(callback));
    return item;
}

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

bool MenuItem::initWithCallback(Callback callback) {
    init();
    m_callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    // The callback may drop the last other reference to this item (or its menu).
    RefPtr<MenuItem> keep(this);
    // Runs a copy, so a callback that calls setCallback() on this item does not destroy the
    // function being executed.
    Callback callback = m_callback;
    callback(this);
}

void MenuItem::selected() { m_selected = true; }
void MenuItem::unselected() { m_selected = false; }
void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

bool MenuItem::containsWorldPoint(Vec2 worldPoint) const {
    // The content rectangle starts at (0, 0) in the item's own space, so the point is converted
    // first.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size size = getContentSize();
    return Rect{0, 0, size.width, size.height}.containsPoint(local);
}

} // namespace engine
