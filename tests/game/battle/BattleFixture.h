#pragma once
#include "engine/scene/Sprite.h"
#include "game/battle/CGameLayer.h"
#include "game/battle/GameWorld.h"

// A battle of one level in a running scene, with the art pack's frames.
class BattleTest : public gameworld::GameWorld {
protected:
    CGameLayer* startBattle(int level) {
        StartScene::loadSheetsNow();
        data->setLevelID(static_cast<unsigned>(level - 1));
        scene = runEmptyScene();
        layer = CGameLayer::create();
        scene->addChild(layer);
        return layer.get();
    }
    // The same with empty schedules, so only what a test queues is spawned.
    CGameLayer* startQuietBattle(int level) {
        startBattle(level);
        layer->m_vFlyQueue.clear();
        layer->m_vLandQueue.clear();
        return layer.get();
    }

    static FLY_DATA air(ENEMY_KINDS kind, float time) {
        FLY_DATA record;
        record.mKind = kind;
        record.m_fTime = time;
        record.x = 240;
        record.y = 700;
        return record;
    }
    static LAND_DATA ground(ARMY_KINDS kind, float time) {
        LAND_DATA record;
        record.mKind = kind;
        record.m_fTime = time;
        record.x = 100;
        record.y = 900;
        return record;
    }

    size_t childrenAtZ(int z) const {
        size_t n = 0;
        for (const auto& child : layer->getChildren()) n += child->getLocalZOrder() == z;
        return n;
    }

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<CGameLayer> layer;
};
