/*
 * Turns frame names into sprites and hands them to initWithImages(), which does all the remaining
 * work of the item.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

namespace {
RefPtr<Node> spriteOrNull(const std::string& frameName) {
    // Null, unlike a sprite with nothing to draw, makes getDisplayedImage() fall back to another
    // image, so an omitted selected or disabled name still leaves the button visible.
    if (frameName.empty()) return nullptr;
    return RefPtr<Node>(Sprite::create(frameName));
}
} // namespace

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalFrame, const std::string& selectedFrame,
                                            Callback callback) {
    return create(normalFrame, selectedFrame, std::string(), std::move(callback));
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalFrame, const std::string& selectedFrame,
                                            const std::string& disabledFrame, Callback callback) {
    auto item = makeRef<MenuItemImage>();
    item->initWithImages(spriteOrNull(normalFrame), spriteOrNull(selectedFrame), spriteOrNull(disabledFrame),
                         std::move(callback));
    return item;
}

} // namespace engine
