#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/PoolAllocator.h"
#include "engine/actions/Action.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/bosses/BossStages.h"
#include "game/player/HitTint.h"
#include "game/projectiles/BulletKinds.h"

namespace engine {
class SpriteFrameCache;
} // namespace engine

// Base node of the sprite bosses (levels 2 to 7 and 9). It keeps what they share: the hit
// contract with the player's bullets and the super bomb, the hit overlay, the boss hit-point bar
// (three battle-layer nodes the battle layer makes hidden, found by tag on entry), the rage
// flag, the stage model, the red tint of a hit and its restore, the explosion with its hops,
// the escorts, and the removal that tells the battle the boss is gone.
class BossBase : public engine::Node {
public:
    static constexpr int kTag = 12000;
    static constexpr int kZ = 34;
    static constexpr int kHitFlashTag = 9500;
    static constexpr float kHitFlashDrop = 15.0f;
    // A box no bullet can meet: touching boxes count as meeting, so an empty box at the origin
    // would still catch shots in the bottom-left corner.
    static constexpr engine::Rect kNoHitBox{-1.0e6f, -1.0e6f, 0.0f, 0.0f};

    // Phases (m_nPhase).
    static constexpr int kPhaseCreated = 2;
    static constexpr int kPhaseFighting = 6;  // set when stage 1 begins
    static constexpr int kPhaseDying = 7;
    static constexpr int kPhaseRemoved = 9;

    // Stage states (m_nStageState). Two-stage bosses never enter 5 or 6.
    static constexpr int kEntering = 1;
    static constexpr int kStage1 = 2;
    static constexpr int kChanging1 = 3;
    static constexpr int kStage2 = 4;
    static constexpr int kChanging2 = 5;
    static constexpr int kStage3 = 6;
    static constexpr int kDestroyed = 11;

    static constexpr float kRageBelow = 20.0f;  // bar percentage
    static constexpr float kEscortInterval = 3.0f;
    static constexpr int kEscortZ = 31;
    static constexpr float kEscortRecordTime = 4.0f;  // the m_fTime of an escort's spawn record
    static constexpr float kExplosionFrameDelay = 0.066f;
    static constexpr float kExplosionHopTime = 0.1f;
    static constexpr float kDyingScale = 0.5f;
    static constexpr float kDyingShrinkTime = 10.0f;
    static constexpr int kEndlessLevel = 8;

    // Building a boss stops the level music; its entry starts the boss music.
    BossBase();
    ~BossBase() override;

    // The plays and hops of the shared explosion (runExplosion) alone, for any sprite that
    // shows it.
    static engine::FiniteTimeActionList explosionSteps(int plays, engine::Rect area);

    // Explosion of a stage change or of the death; the base gives only the vibration cue.
    virtual void runEffect();
    // Can the boss be hit now?
    virtual bool isCheck();
    // Where it can be hit now, in the parent's coordinates.
    virtual engine::Rect getCurBoundbox();
    // One hit of `damage` points; the base takes none.
    virtual void underAttack(int damage);

    // The hit overlay, 15 points below `point` (in the boss's own coordinates).
    void runHitffect(engine::Vec2 point);
    void removeFlashSprite();

    // Entry: the boss music, then rage cleared, the bar found on the parent, shown, filled to
    // 100 %. A boss builds its parts and starts its entry flight before calling this.
    void onEnter() override;
    // Exit: every child goes with clean-up, then the node's own exit.
    void onExit() override;
    // The end of every boss: hides the bar's frame and fill (the battle layer hides the title).
    void removeSelf();

    // The frame update, scheduled every frame from creation until the node is removed.
    virtual void bossUpdate(float dt);

    int getPhase() const { return m_nPhase; }
    int getStageState() const { return m_nStageState; }
    int getHitPoints() const { return m_nHitPoints; }
    float getStageTime() const { return m_fStageTime; }
    float getEscortTime() const { return m_fEscortTime; }
    bool isRage() const { return m_bRage; }
    bool isFlashRestored() const { return m_hitTint.isNormalColor(); }
    engine::Sprite* getBaseSprite() const { return m_pBaseSprite.get(); }
    engine::Sprite* getExplosionSprite() const { return m_pExplosion.get(); }
    engine::Node* getBarFill() const { return m_pBarFill.get(); }
    // Is the stage state one of the fighting stages (2, 4, 6)?
    bool isFightingStage() const { return BossStages::stageOf(m_nStageState) >= 0; }

protected:
    // The factory of every sprite boss: builds T, runs createSprite and tags it 12000.
    template <class T>
    static engine::RefPtr<T> createBossOf() {
        auto boss = engine::makeRef<T>();
        BossBase* base = boss.get();
        base->createSprite();
        base->setTag(kTag);
        return boss;
    }
    // Reads the visible size and the frame cache, phase 2, schedules bossUpdate every frame.
    void createSprite();

    // ---- parts
    // The body picture at the content centre with z `z`.
    engine::Sprite* addBaseSprite(const char* frameName, int z);
    // The empty sprite that plays the explosions, at the content centre with z `z`.
    engine::Sprite* addExplosionSprite(int z);
    // A part's bounding box moved into the parent's coordinates (boss position minus half the
    // content size added; the boss's scale is not applied).
    engine::Rect partBoxInParent(const engine::Node* part) const;
    // The boss's own content area in its coordinates, where body explosions hop.
    engine::Rect bodyArea() const;

    // ---- movement
    // Runs `loop` as the move loop (kept to be stopped when its stage ends).
    void startMoveLoop(const engine::RefPtr<engine::Action>& loop);
    void stopMoveLoop();

    // ---- stages and the bar
    // One damaging hit in fighting stage `stage` of `stages`: hit points fall, the bar shows
    // what is left of this and every later stage, and in the last stage the rage flag is set
    // once the bar is below 20 %. True when the stage is over (0 hit points or less).
    bool damageStage(int damage, const BossStages& stages, int stage);
    // Sets the fill of the bar (0..100), if the bar exists.
    void setBarPercentage(float percentage);
    // Sets the rage flag (it stays set) when the bar is below 20 %.
    void updateRage(float percentage);

    // ---- the red tint of a hit
    // Pooled: asked every frame while the boss shows a hit.
    using TintedParts = std::vector<engine::RefPtr<engine::Sprite>, engine::PoolAllocator<engine::RefPtr<engine::Sprite>>>;
    // The parts a hit colours red; the base sprite unless a boss says otherwise.
    virtual TintedParts tintedParts() const;
    // Remembers `part`'s colour as the one the tint gives back (at entry); flash restored.
    void saveTintColor(const engine::Node* part);
    // Colours the tinted parts red unless the tint already shows.
    void tintOnHit();
    // After 0.1 s of red the tinted parts get the saved colour back.
    void updateTint(float dt);
    void restoreTintNow();

    // ---- explosion
    // The shared explosion: the vibration cue, the tint ended, then the explosion sprite plays
    // "Explode03_%02d.png" `plays` times; between two plays it hops in 0.1 s to a random point
    // (left + r1 x width, bottom + r2 x height / 2) of `area` (boss coordinates). Then `then`.
    // A dying boss (phase 7) also shrinks to half size over 10 s, unless `shrinkWhenDying` is off.
    void runExplosion(int plays, engine::Rect area, std::function<void()> then, bool shrinkWhenDying = true);
    // A stage-change burst: an empty sprite at `at` (boss coordinates, z `z`) that waits
    // `delay`, plays "Explode01_%02d.png" once, runs `then` (if any) after `after` more seconds,
    // and goes.
    void runBurst(engine::Vec2 at, float delay, std::function<void()> then = {}, float after = 0.0f, int z = kZ);

    // ---- escorts (bosses of levels 2 to 7)
    // Every 3 s one escort plane: kind int(4 r1), attitude int(15 r2), from that attitude's
    // start point, added to the parent with z 31 and counted as sent in.
    void updateEscorts(float dt);
    void sendEscort();

    // ---- shots
    // An enemy bullet on the parent (the battle layer).
    void fireBullet(const BULLET_DATA& data, BULLET_KINDS look, engine::Vec2 at, int z);
    void fireRing(int count, const BULLET_DATA& data, BULLET_KINDS look, engine::Vec2 at, int z);
    // The player among the parent's children, or null.
    engine::Node* findPlayer() const;

    // ---- removal
    // Phase 9; the boss and `layerParts` (its parts living on the battle layer) leave the parent
    // with clean-up.
    void leaveBattleLayer(std::initializer_list<engine::Node*> layerParts = {});
    // Tells the battle the boss is gone: the endless schedules restart on level 8, otherwise the
    // level is passed.
    static void reportBossGone();
    // The usual removal: leaveBattleLayer, reportBossGone, BossBase::removeSelf. The boss may be
    // destroyed on return: touch nothing of it afterwards.
    void finishBoss(std::initializer_list<engine::Node*> layerParts = {});

    engine::Size m_winSize;
    engine::SpriteFrameCache* m_pFrameCache = nullptr;
    int m_nPhase = 0;
    int m_nStageState = 0;
    float m_fStageTime = 0.0f;
    int m_nHitPoints = 0;
    engine::RefPtr<engine::Sprite> m_pBaseSprite;
    engine::RefPtr<engine::Action> m_pMoveLoop;
    engine::RefPtr<engine::Sprite> m_pExplosion;
    HitTint m_hitTint;  // saved colour, flash timer, flash restored
    float m_fEscortTime = 0.0f;

    engine::RefPtr<engine::Node> m_pBarFrame;
    engine::RefPtr<engine::Node> m_pBarFill;
    engine::RefPtr<engine::Node> m_pBarTitle;
    bool m_bRage = false;
};
