#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/ui/MenuItemSprite.h"

namespace platform {

// The button of the host's own overlays (the video and notice panel, the quit question): a grey
// face with its text, lighter while pressed.
class OverlayButton {
public:
    static engine::RefPtr<engine::MenuItemSprite> create(const std::string& text, engine::Size size,
                                                         engine::MenuItem::Callback onPress);
};

} // namespace platform
