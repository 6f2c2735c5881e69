/*
 * Keeps up to three image nodes as children and shows one of them according to the item's state.
 * The setters pass through replaceImage(), which handles parenting and placement, and then
 * updateImagesVisibility() hides every image but the one getDisplayedImage() picks. State changes
 * follow the same last step, after the base class has stored the new flag.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine {

RefPtr<MenuItemSprite> MenuItemSprite::create(const RefPtr<Node>& normal, const RefPtr<Node>& selected,
                                              Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

RefPtr<MenuItemSprite> MenuItemSprite::create(const RefPtr<Node>& normal, const RefPtr<Node>& selected,
                                              const RefPtr<Node>& disabled, Callback callback) {
    auto item = makeRef<MenuItemSprite>();
    item->initWithImages(normal, selected, disabled, std::move(callback));
    return item;
}

bool MenuItemSprite::initWithImages(const RefPtr<Node>& normal, const RefPtr<Node>& selected,
                                    const RefPtr<Node>& disabled, Callback callback) {
    initWithCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, const RefPtr<Node>& image) {
    // Setting the same image again must not detach and clean up a node that is staying.
    if (slot == image) return;
    if (slot && slot->getParent() == this) removeChild(slot.get(), true);
    slot = image;
    if (slot) {
        // An image already shown elsewhere moves here.
        if (slot->getParent()) slot->removeFromParentAndCleanup(false);
        // The anchor and position the image had elsewhere are overwritten, so its bottom-left
        // corner meets the item's.
        slot->setAnchorPoint({0, 0});
        slot->setPosition(0, 0);
        addChild(slot.get());
    }
}

void MenuItemSprite::setNormalImage(const RefPtr<Node>& image) {
    replaceImage(m_normal, image);
    // Only the normal image sets the size, so the touch area does not change when a press swaps in
    // a larger or smaller picture.
    setContentSize(m_normal ? m_normal->getContentSize() : Size{});
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(const RefPtr<Node>& image) {
    replaceImage(m_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(const RefPtr<Node>& image) {
    replaceImage(m_disabled, image);
    updateImagesVisibility();
}

// Selected wins over disabled: the game shows a disabled button pressed (the pause button).
Node* MenuItemSprite::getDisplayedImage() const {
    // Each test also needs its image to exist: a disabled item that is selected but has no
    // selected image goes on to the disabled one, and then to the normal one.
    if (isSelected() && m_selectedImage) return m_selectedImage.get();
    if (!isEnabled() && m_disabled) return m_disabled.get();
    return m_normal.get();
}

void MenuItemSprite::selected() {
    // The flag has to change first, because the choice of image reads isSelected().
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = getDisplayedImage();
    // Compares nodes rather than states, so with no selected image a press keeps the normal one
    // visible.
    for (Node* image : {m_normal.get(), m_selectedImage.get(), m_disabled.get()})
        if (image) image->setVisible(image == shown);
}

} // namespace engine
