/*
 * Builds a menu button from two faces of the same size and text that differ only in colour, one
 * for the normal state and one for the pressed state.
 */
#include "platform/host/OverlayButton.h"

#include "engine/scene/LayerColor.h"
#include "engine/ui/LabelTTF.h"

namespace platform {

namespace {

constexpr const char* kFont = "Arial";
constexpr engine::Color4B kFace{90, 90, 110, 255};
constexpr engine::Color4B kPressedFace{150, 150, 180, 255};
constexpr float kTextSize = 24.0f;

engine::RefPtr<engine::Node> face(engine::Color4B color, const std::string& text, engine::Size size) {
    auto face = engine::LayerColor::create(color, size.width, size.height);
    auto label = engine::LabelTTF::create(text, kFont, kTextSize);
    label->setPosition(size.width / 2, size.height / 2);
    face->addChild(label);
    return face;
}

} // namespace

engine::RefPtr<engine::MenuItemSprite> OverlayButton::create(const std::string& text, engine::Size size,
                                                             engine::MenuItem::Callback onPress) {
    // Each state gets its own face and label, since a node can have only one parent and one shared
    // face could not show two colours.
    return engine::MenuItemSprite::create(face(kFace, text, size), face(kPressedFace, text, size), std::move(onPress));
}

} // namespace platform
