#pragma once
#include "engine/scene/Node.h"
#include "game/bosses/BossKinds.h"
#include "game/data/GameKinds.h"

namespace engine {
class SpriteFrameCache;
} // namespace engine

// The boss of level 1 has no body: 3 s after it arrives it sends 23 "commandos", one a second,
// diving planes that each fire one fan, and 5 s after the last one the level is passed. It
// cannot be hit and takes no damage.
class CBoss : public engine::Node {
public:
    // States (m_nState).
    static constexpr int kCreated = 0;
    static constexpr int kWaiting = 2;
    static constexpr int kSending = 5;
    static constexpr int kFinished = 9;

    static constexpr int kTag = 12000;
    static constexpr int kCommandos = 23;
    static constexpr float kCommandoInterval = 1.0f;
    static constexpr float kWaitTime = 3.0f;
    static constexpr float kFinishTime = 5.0f;  // after the last commando
    static constexpr float kCommandoY = 730.0f;
    static constexpr float kCommandoFirstX = 100.0f;
    static constexpr float kCommandoStepX = 140.0f;
    static constexpr int kCommandoLanes = 3;
    static constexpr int kCommandoZ = 31;

    static engine::RefPtr<CBoss> createBoss(BOSS_KINDS kind);

    void onEnter() override;

    void bossUpdate(float dt);
    void commandosUpdate(float dt);

    // The level-1 boss is never hit.
    bool isCheck() const { return false; }
    engine::Rect getCurBoundbox() const { return {}; }
    void underAttack(int /*damage*/) {}
    void runEffect() {}

    // The kind of a commando for a uniform draw r.
    static ENEMY_KINDS commandoKind(float r);

    BOSS_KINDS getKind() const { return m_nKind; }
    int getState() const { return m_nState; }
    int getCommandosLeft() const { return m_nCommandosLeft; }

private:
    void createSprite();
    void sendCommando();

    engine::Size m_winSize;
    engine::SpriteFrameCache* m_pFrameCache = nullptr;
    BOSS_KINDS m_nKind = BK_BOSS01;
    int m_nState = kCreated;
    float m_fTime = 0.0f;
    int m_nCommandosLeft = 0;
    float m_fCommandoInterval = 0.0f;
};
