#pragma once
#include <vector>

#include "engine/ui/MenuItem.h"

namespace engine {

// A menu item that shows one of its sub-items at a time. Activating it moves to the next
// sub-item (wrapping round) and then calls its callback, so the callback reads the new index.
// The sub-items are children centred on the toggle; only the current one is visible, and the
// toggle takes its size. Selection and enabling pass through to the sub-items.
class MenuItemToggle : public MenuItem {
public:
    static RefPtr<MenuItemToggle> create(Callback callback, const std::vector<RefPtr<MenuItem>>& items);
    template <class... Items>
    static RefPtr<MenuItemToggle> createWithCallback(Callback callback, const Items&... items) {
        return create(std::move(callback), std::vector<RefPtr<MenuItem>>{RefPtr<MenuItem>(items)...});
    }

    MenuItemToggle() = default;
    bool initWithItems(Callback callback, const std::vector<RefPtr<MenuItem>>& items);

    void addSubItem(const RefPtr<MenuItem>& item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return m_items; }
    MenuItem* getSelectedItem() const;

    // An index outside the sub-items is ignored.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return m_index; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void showSelected();

    std::vector<RefPtr<MenuItem>> m_items;
    unsigned m_index = 0;
};

} // namespace engine
