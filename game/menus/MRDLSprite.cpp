#include "game/menus/MRDLSprite.h"

#include <string>

#include "engine/ui/LabelTTF.h"
#include "game/data/CGlobalData.h"

namespace {

constexpr const char* kFont = "Arial";
constexpr float kCaptionSize = 16.0f;
constexpr float kCaptionDrop = 20.0f;
constexpr float kRewardScale = 0.6f;
constexpr engine::Vec2 kRewardPosition{0, 3};
constexpr engine::Vec2 kRewardAnchorHighlighted{0, 0.02f};
constexpr engine::Vec2 kRewardAnchor{0, 0.05f};
constexpr float kCountSize = 14.0f;
constexpr float kCountX = 0.8f;  // of the card's width
constexpr float kCountY = 18.0f;
constexpr size_t kMaxWidthDigits = 2;

// Length of a "%[width]d" or "%[width]i" directive starting at `at` (a '%'), or 0.
size_t integerDirective(const std::string& format, size_t at) {
    size_t i = at + 1;
    while (i < format.size() && i - at - 1 < kMaxWidthDigits && format[i] >= '0' && format[i] <= '9') ++i;
    if (i < format.size() && (format[i] == 'd' || format[i] == 'i')) return i - at + 1;
    return 0;
}

} // namespace

std::string MRDLSprite::formatDay(const std::string& format, int day) {
    std::string out;
    bool filled = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        const size_t length = filled ? 0 : integerDirective(format, i);
        if (length == 0) {
            out += '%';
            continue;
        }
        const std::string widthText = format.substr(i + 1, length - 2);
        std::string number = std::to_string(day);
        const size_t width = widthText.empty() ? 0 : std::stoul(widthText);
        const char pad = !widthText.empty() && widthText[0] == '0' ? '0' : ' ';
        if (number.size() < width) number.insert(0, width - number.size(), pad);
        out += number;
        filled = true;
        i += length - 1;
    }
    return out;
}

engine::RefPtr<MRDLSprite> MRDLSprite::createMRDLSprite(const char* picture, int day, int count, bool highlighted) {
    auto card = engine::makeRef<MRDLSprite>();
    card->initCard(picture, day, count, highlighted);
    return card;
}

bool MRDLSprite::initCard(const char* picture, int day, int count, bool highlighted) {
    initWithSpriteFrameName(highlighted ? "qd_sprite_bg_on.png" : "qd_sprite_bg_off.png");
    const engine::Size size = getContentSize();

    auto caption = engine::LabelTTF::create(
        formatDay(CGlobalData::getSingleton()->getLocalString("DIRI", 1), day), kFont, kCaptionSize);
    caption->setPosition(size.width / 2, size.height - kCaptionDrop);
    caption->setColor(highlighted ? kHighlightedCaption : engine::Color3B::white());
    addChild(caption);

    auto reward = engine::Sprite::create(picture);
    reward->setScale(kRewardScale);
    reward->setAnchorPoint(highlighted ? kRewardAnchorHighlighted : kRewardAnchor);
    reward->setPosition(kRewardPosition);
    addChild(reward);

    auto number = engine::LabelTTF::create(std::to_string(count), kFont, kCountSize);
    number->setPosition(kCountX * size.width, kCountY);
    number->setColor(highlighted ? kHighlightedCount : engine::Color3B::white());
    addChild(number);
    return true;
}
