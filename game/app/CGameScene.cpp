#include "game/app/CGameScene.h"

#include "game/battle/CGameLayer.h"

engine::RefPtr<engine::Scene> CGameScene::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(CGameLayer::create(), 0);
    return scene;
}
