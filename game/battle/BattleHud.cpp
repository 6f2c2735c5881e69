#include "game/battle/BattleHud.h"

#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LabelTTF.h"

engine::RefPtr<engine::LabelAtlas> BattleHud::hudDigits(const std::string& text) {
    return engine::LabelAtlas::create(text, "font/Number_20.png", 11, 14, U'/');
}

engine::RefPtr<engine::LabelAtlas> BattleHud::resultDigits(const std::string& text) {
    return engine::LabelAtlas::create(text, "font/Number_32.png", 15, 19, U'/');
}

engine::RefPtr<engine::LabelTTF> BattleHud::menuText(const std::string& text, engine::Color3B color) {
    auto label = engine::LabelTTF::create(text, "Arial", kMenuTextSize);
    label->setColor(color);
    return label;
}

engine::RefPtr<engine::Sprite> BattleHud::sprite(const std::string& frame, engine::Vec2 position, engine::Vec2 anchor) {
    auto node = engine::Sprite::create(frame);
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    return node;
}

engine::RefPtr<engine::Sprite> BattleHud::captioned(const std::string& frame, const std::string& caption) {
    auto node = engine::Sprite::create(frame);
    const engine::Size size = node->getContentSize();
    node->addChild(sprite(caption, {size.width / 2, size.height / 2}));
    return node;
}

void BattleHud::showNumber(engine::LabelProtocol& label, int n) {
    std::string text = std::to_string(n);
    if (label.getString() != text) label.setString(text);
}
