#pragma once
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {

// A layer of menu items. It sits at the window centre, so its items are placed relative to
// (240, 400) in the design frame. It takes touches one by one and swallows those it claims:
// a touch that begins on an enabled, visible item (topmost first) selects it; moving off the
// item unselects it, moving back reselects it; ending on it activates it. Touches that begin
// elsewhere are left to the layers below. A disabled menu claims nothing.
class Menu : public Layer {
public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> createWithItems(const std::vector<RefPtr<MenuItem>>& items);
    template <class First, class... Rest>
    static RefPtr<Menu> create(const First& first, const Rest&... rest) {
        return createWithItems({RefPtr<MenuItem>(first), RefPtr<MenuItem>(rest)...});
    }

    Menu();
    bool init() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The item being pressed, or null.
    MenuItem* getSelectedItem() const { return m_selectedItem.get(); }
    // The topmost enabled, visible item under a world point, or null.
    MenuItem* itemAt(Vec2 worldPoint) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

private:
    // Is the pressed item still one that may take the touch?
    bool pressedItemUsable() const;
    void releasePressedItem();

    RefPtr<MenuItem> m_selectedItem;
    bool m_tracking = false;
    bool m_enabled = true;
};

} // namespace engine
