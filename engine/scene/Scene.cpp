/*
 * Creates scenes that read the director's visible size once, at construction.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

RefPtr<Scene> Scene::create() {
    auto scene = makeRef<Scene>();
    scene->init();
    return scene;
}

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    // Still the pivot for rotation and scale, though position ignores it.
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().getVisibleSize());
}

} // namespace engine
