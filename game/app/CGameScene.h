#pragma once
#include "engine/scene/Scene.h"

// The battle scene: one freshly built battle layer, no tag.
class CGameScene : public engine::Scene {
public:
    static engine::RefPtr<engine::Scene> scene();
};
