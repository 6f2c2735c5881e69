#include "platform/controls/NoticeBand.h"

#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/LabelTTF.h"

namespace platform {

namespace {

constexpr const char* kFont = "Arial";
constexpr float kTextSize = 15.0f;

} // namespace

engine::RefPtr<engine::Node> NoticeBand::create(const std::string& text, engine::Color4B band, engine::Color3B textColor,
                                                float y) {
    const engine::Size win = engine::Director::shared().getVisibleSize();
    auto layer = engine::LayerColor::create(band, win.width, kHeight);
    layer->setPosition(0, y);
    auto label = engine::LabelTTF::create(text, kFont, kTextSize);
    label->setColor(textColor);
    label->setPosition(win.width / 2, kHeight / 2);
    layer->addChild(label);
    return layer;
}

} // namespace platform
