#include "game/app/CMainUIScene.h"

#include "game/app/MainMenuPlaceholder.h"

engine::RefPtr<engine::Scene> CMainUIScene::scene() {
    auto scene = engine::Scene::create();
    // NOTE: a stand-in until CMainUILayer (the real main menu) replaces it here.
    scene->addChild(MainMenuPlaceholder::create(), 0, kMainLayerTag);
    return scene;
}
