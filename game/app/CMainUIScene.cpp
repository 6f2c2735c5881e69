#include "game/app/CMainUIScene.h"

#include "game/menus/CMainUILayer.h"

engine::RefPtr<engine::Scene> CMainUIScene::scene() {
    auto scene = engine::Scene::create();
    scene->addChild(CMainUILayer::create(), 0, kMainLayerTag);
    return scene;
}
