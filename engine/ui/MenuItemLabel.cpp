/*
 * Wraps a node as a pressable item and recolours it to show the item's state. The colours are kept
 * on the item, and each change of colour, selection or enabling ends in updateLabelColor(), which
 * picks one and writes it to the label. The item's size is copied from the label, so it is
 * refreshed when the label or its text changes through the item.
 */
#include "engine/ui/MenuItemLabel.h"

#include "engine/ui/LabelProtocol.h"

namespace engine {

RefPtr<MenuItemLabel> MenuItemLabel::create(const RefPtr<Node>& label, Callback callback) {
    auto item = makeRef<MenuItemLabel>();
    item->initWithLabel(label, std::move(callback));
    return item;
}

bool MenuItemLabel::initWithLabel(const RefPtr<Node>& label, Callback callback) {
    initWithCallback(std::move(callback));
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(const RefPtr<Node>& label) {
    // The parent check leaves alone a label that has since been moved to another node.
    if (m_label && m_label->getParent() == this) removeChild(m_label.get(), true);
    m_label = label;
    if (!m_label) {
        setContentSize({});
        return;
    }
    if (m_label->getParent()) m_label->removeFromParentAndCleanup(false);
    // Must be read before updateLabelColor() runs, since that overwrites the label's colour with
    // the one for the current state.
    m_normalColor = m_label->getColor();
    m_label->setAnchorPoint({0, 0});
    m_label->setPosition(0, 0);
    addChild(m_label.get());
    setContentSize(m_label->getContentSize());
    updateLabelColor();
}

void MenuItemLabel::setString(const std::string& text) {
    auto* label = dynamic_cast<LabelProtocol*>(m_label.get());
    if (!label) return;
    label->setString(text);
    // Without this the touch area would keep the width of the old text.
    setContentSize(m_label->getContentSize());
}

void MenuItemLabel::setSelectedColor(Color3B color) {
    m_selectedColor = color;
    m_hasSelectedColor = true;
    updateLabelColor();
}

void MenuItemLabel::clearSelectedColor() {
    m_hasSelectedColor = false;
    updateLabelColor();
}

void MenuItemLabel::setDisabledColor(Color3B color) {
    m_disabledColor = color;
    updateLabelColor();
}

void MenuItemLabel::setColor(Color3B color) {
    // A colour set while the item is disabled is only remembered; it shows once the item is
    // enabled again.
    m_normalColor = color;
    updateLabelColor();
}

void MenuItemLabel::selected() {
    MenuItem::selected();
    updateLabelColor();
}

void MenuItemLabel::unselected() {
    MenuItem::unselected();
    updateLabelColor();
}

void MenuItemLabel::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateLabelColor();
}

void MenuItemLabel::updateLabelColor() {
    if (!m_label) return;
    Color3B color = m_normalColor;
    if (!isEnabled()) color = m_disabledColor;
    else if (isSelected() && m_hasSelectedColor) color = m_selectedColor;
    m_label->setColor(color);
}

} // namespace engine
