/*
 * Sets a 480 by 800 design area at 60 steps a second and runs one still scene in it, a plain
 * colour with a line of text on top.
 */
#include "platform/headless/PlaceholderApplication.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LabelTTF.h"

namespace platform {

bool PlaceholderApplication::applicationDidFinishLaunching(const Options&) {
    engine::Director& director = engine::Director::shared();
    director.setDesignResolution(480, 800);
    director.setAnimationInterval(1.0 / 60.0);

    auto scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({24, 32, 56, 255}));
    auto notice = engine::LabelTTF::create(kMessage, "Arial", 22);
    // The centre of the 480 by 800 design area.
    notice->setPosition(240, 400);
    scene->addChild(notice, 1);
    director.runWithScene(scene);
    return true;
}

} // namespace platform
