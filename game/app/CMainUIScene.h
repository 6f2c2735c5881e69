#pragma once
#include "engine/scene/Scene.h"

// The main-menu scene: one main-menu layer, tag 1000.
class CMainUIScene : public engine::Scene {
public:
    static constexpr int kMainLayerTag = 1000;

    static engine::RefPtr<engine::Scene> scene();
};
