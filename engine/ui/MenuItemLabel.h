#pragma once
#include "engine/ui/MenuItem.h"

namespace engine {

// A menu item that is a label (any node; a LabelTTF or LabelAtlas lets setString work). The label
// is a child at the item's bottom-left corner and gives the item its size. While selected the
// label shows the selected colour (when one is set), while disabled the disabled colour;
// otherwise its normal colour, which is the label's colour when it was given and what
// setColor on the item sets.
class MenuItemLabel : public MenuItem {
public:
    static constexpr Color3B kDefaultDisabledColor{126, 126, 126};

    static RefPtr<MenuItemLabel> create(const RefPtr<Node>& label, Callback callback = {});

    MenuItemLabel() = default;
    bool initWithLabel(const RefPtr<Node>& label, Callback callback);

    void setLabel(const RefPtr<Node>& label);
    Node* getLabel() const { return m_label.get(); }
    // Changes the label's text (when it is a label) and the item's size with it.
    void setString(const std::string& text);

    void setSelectedColor(Color3B color);
    void clearSelectedColor();
    void setDisabledColor(Color3B color);
    Color3B getDisabledColor() const { return m_disabledColor; }
    void setColor(Color3B color) override;

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void updateLabelColor();

    RefPtr<Node> m_label;
    Color3B m_normalColor = Color3B::white();
    Color3B m_selectedColor = Color3B::white();
    bool m_hasSelectedColor = false;
    Color3B m_disabledColor = kDefaultDisabledColor;
};

} // namespace engine
