#pragma once
#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace engine {

// A MenuItemSprite built from sprite-frame names; an empty name means "no such image". A frame
// the cache lacks gives an empty sprite (nothing drawn, size 0), never a failure.
class MenuItemImage : public MenuItemSprite {
public:
    static RefPtr<MenuItemImage> create(const std::string& normalFrame, const std::string& selectedFrame,
                                        Callback callback = {});
    static RefPtr<MenuItemImage> create(const std::string& normalFrame, const std::string& selectedFrame,
                                        const std::string& disabledFrame, Callback callback = {});

    MenuItemImage() = default;
};

} // namespace engine
