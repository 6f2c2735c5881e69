#include "platform/controls/MissionWheelFocus.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "game/menus/SelectMission.h"

namespace platform {

namespace {

SelectMission* missionSelection(engine::Scene* scene) {
    return scene ? dynamic_cast<SelectMission*>(scene->getChildByTag(SelectMission::kLayerTag)) : nullptr;
}

} // namespace

void MissionWheelFocus::attach(engine::Scene* scene) {
    SelectMission* screen = missionSelection(scene);
    if (!screen || !screen->m_pScrollView || screen->m_vBars.empty() || of(screen)) return;
    auto face = engine::Sprite::create();
    face->setContentSize(screen->m_vBars.front()->getContentSize());
    auto item = engine::MenuItemSprite::create(face, nullptr, [screen](engine::Ref* sender) {
        screen->startGameCallback(sender);
    });
    const engine::Rect view = screen->m_pScrollView->getBoundingBox();
    auto menu = engine::Menu::create();
    menu->setTouchEnabled(false);
    menu->setPosition(0, 0);
    item->setPosition(view.origin.x + view.size.width / 2, view.origin.y + view.size.height / 2);
    menu->addChild(item);
    screen->addChild(menu, 0, kMenuTag);
}

engine::MenuItem* MissionWheelFocus::of(const SelectMission* screen) {
    const engine::Node* menu = screen ? screen->getChildByTag(kMenuTag) : nullptr;
    if (!menu || menu->getChildren().empty()) return nullptr;
    return dynamic_cast<engine::MenuItem*>(menu->getChildren().front().get());
}

bool MissionWheelFocus::turn(SelectMission* screen, bool up) {
    const int before = screen->m_nBarIndex;
    if (before == (up ? SelectMission::kMaxBarIndex : SelectMission::kMinBarIndex)) return false;
    if (up)
        screen->toUpCallback(screen);
    else
        screen->toDownCallback(screen);
    return screen->m_nBarIndex != before;
}

} // namespace platform
