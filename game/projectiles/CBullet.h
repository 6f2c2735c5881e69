#pragma once
#include <array>
#include <string_view>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "game/projectiles/BulletKinds.h"
#include "game/projectiles/BulletStore.h"
#include "game/projectiles/TargetIndex.h"

class BulletPool;
class BulletRun;

// Every projectile of a battle. The record says how it moves and hits, the look how it is
// drawn; once on the battle layer it moves, steers, hits and removes itself. Its tag is its
// side: 40000 hits enemies, 30000 hits the player.
class CBullet : public engine::Sprite {
public:
    // Life states (m_nState).
    static constexpr int kCreated = 0;
    static constexpr int kFlying = 1;
    static constexpr int kExploding = 2;
    static constexpr int kRemoving = 3;
    // How near above a shielded plane an enemy bullet is turned.
    static constexpr float kShieldReach = 64.0f;

    // A new bullet, not yet placed; its update is already scheduled.
    static engine::RefPtr<CBullet> createBullet(int tag, BULLET_DATA data, BULLET_KINDS look);

    void bulletUpdate(float dt);
    // The updates of bullets scheduled one after another, in that order, sharing their look-ups.
    static void updateRun(engine::Scheduler::Run& run, float dt);
    void moveLogic(float dt);
    void checkTarget();
    void fighterLogic();

    // An enemy rocket hit by a player bullet.
    void underAttack(int damage);
    void runEffect();
    void removeSelf();
    // Can the bullet still hit or be hit?
    bool isCheck() const { return m_nState == kCreated || m_nState == kFlying; }

    ~CBullet() override;
    void onEnter() override;
    // As constructed: no look, no schedule, every member at its initial value.
    void resetAsNew() override;
    void onExit() override;

    const BULLET_DATA& getData() const { return m_data; }
    int getState() const { return m_nState; }
    engine::Node* getTarget() const { return m_pTarget.get(); }
    int getTargetTag() const { return m_nTargetTag; }
    int getHealthPoint() const { return m_nHealthPoint; }
    float getTurnRate() const { return m_fTurnRate; }
    engine::Vec2 getStartPos() const { return m_startPos; }
    engine::Sprite* getEffectNode() const { return m_pEffectNode; }

    // An enemy homing rocket, the one enemy bullet a player bullet can shoot down.
    static bool isShootableRocket(const engine::Node* node);

protected:
    // Back to the battle's pool, if it came from one.
    void lastReleased() override;

    // Look builders, by look value.
    void createSprite(BULLET_KINDS look);
    void createFireBall(BULLET_KINDS look);
    void createTrackRocket(BULLET_KINDS look);
    void createSuperGun(BULLET_KINDS look);
    void createLaser(BULLET_KINDS look);
    void createThunderBall(BULLET_KINDS look);
    void createSinBall(BULLET_KINDS look);
    void createCrescentBullet(BULLET_KINDS look);

private:
    friend class BulletPool;

    // From the running battle's pool, or new when no battle runs.
    static engine::RefPtr<CBullet> newBullet();
    // Keeps and steps what a bullet that just flies on reads and writes every frame.
    friend class BulletStore;

    // What a walk of the battle layer found; applied once the walk is over, so the hit may
    // change the layer's children freely.
    enum class HitKind { None, Enemy, Boss, Drone, Rocket, Reflect, Player };
    struct Hit {
        HitKind kind = HitKind::None;
        engine::RefPtr<engine::Node> node;
    };

    void buildLook(BULLET_KINDS look);
    void beginLook();
    void endLook() { m_nState = kFlying; }
    void showAnimated(BULLET_KINDS look);
    // A still look's picture, through the pool's look-up when the bullet has one.
    engine::RefPtr<engine::SpriteFrame> stillFrame(BULLET_KINDS look, std::string_view name) const;
    void turnToHeading();

    void bulletUpdate(float dt, BulletRun& run);
    // This bullet's update in its turn of a run, held through it: it may take the bullet off.
    static void updateHeld(CBullet& bullet, float dt, BulletRun& run);
    // Bullets of one run stepped together from their layer's store, and where the run stood
    // after each.
    struct Stretch {
        BulletStore* store = nullptr;
        engine::Node* layer = nullptr;
        BulletStore::Pass pass;
        std::array<engine::Scheduler::Run::Mark, BulletStore::Pass::kCapacity> marks;
    };
    static bool stepStretch(Stretch& stretch, engine::Scheduler::Run& run, BulletRun& shared, float dt);
    // The bullet's own state is about to change: its store entry lets go of it until it reads
    // it again. Inline: every update of a bullet asks.
    void releaseFromStore() {
        if (m_pStore) [[unlikely]]
            releaseStoreEntry();
    }
    void releaseStoreEntry();
    // Registration with the store of the layer the bullet is on, and its removal from it.
    void joinStore();
    void leaveStore();
    void updateInFull(float dt, BulletRun& run);
    void flyStraight(float dt);
    void fighterLogic(BulletRun& run);
    void leave();
    bool isOffScreen() const;
    bool isTargetHittable() const;
    // Looks for a target or steers toward it, or swerves, as the kind does.
    void aimAndSwerve(float dt);
    void steerRocket(float dt);
    void steerBall(float dt);
    // The clockwise turn from the rotation (reduced into (-360, 360)) toward `aim`, in
    // (-180, 180]; `rotation` receives the reduced rotation.
    float turnToward(engine::Vec2 aim, float& rotation) const;
    void setFlightRotation(float rotation);
    void spin(float dt);

    // The bullet's box for one walk: a cheap reach first, the exact box only once something is
    // near enough to need it.
    class LazyBox {
    public:
        explicit LazyBox(const CBullet& bullet);
        // Do the boxes meet the box of the node `probe` keeps (an up-to-date probe)?
        bool meets(const TargetIndex::Probe& probe);
        // Do the boxes meet `rect`?
        bool meets(const engine::Rect& rect);
        // Might the boxes meet a node of this extent?
        bool mayMeet(const BulletMath::Extent& extent) const;
        const engine::Rect& reach() const { return m_reach; }

    private:
        const engine::Rect& exact();
        const CBullet& m_bullet;
        engine::Rect m_reach;
        engine::Rect m_exact;
        bool m_haveExact = false;
    };

    Hit findHit(BulletRun& run);
    bool mayReachPlayer(const TargetIndex::Probe& probe, LazyBox& box) const;
    // `probe` is what the index keeps of `child`.
    Hit testPlayerBulletAgainst(engine::Node* child, const TargetIndex::Probe& probe, LazyBox& box, BulletRun& run);
    Hit testEnemyBulletAgainst(engine::Node* child, const TargetIndex::Probe& probe, LazyBox& box);
    void applyHit(const Hit& hit);
    // Tells whoever listens for hits that this bullet is about to hit `target`.
    void reportHit(engine::Node& target) const;
    // The bullet's position in `node`'s own coordinates.
    engine::Vec2 positionIn(const engine::Node* node) const;
    int bossLevel() const;

    // What the bullet's shape gives, and the shape stamp it was worked out at: it changes only
    // when the bullet grows or changes its picture, while every frame asks. The reach radius
    // (BulletMath::reachRadius) takes a square root; the screen beyond which the bullet is
    // off it (the window widened by the bullet's size) saves reading the size.
    struct Reach {
        uint32_t shapeStamp = 0;
        float radius = -1;
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
    };
    const Reach& shape() const;
    bool isOffScreen(const Reach& shape) const;
    bool mayReachAPlane(BulletRun& run, const Reach& shape) const;

    // What every frame reads comes first, so a flying bullet's update touches one cache line of
    // its own.
    BULLET_DATA m_data{BT_DEFAULT, 900.0f, {0.0f, 1.0f}, 10, 0.0f};
    int m_nState = kCreated;
    int m_nTargetTag = 0;
    float m_fAge = 0.0f;
    // Of the kind, found once: every frame asks.
    float m_fSpinRate = 0.0f;
    bool m_bFliesStraight = true;
    engine::Size m_winSize;
    mutable Reach m_reach;
    int m_nLevelId = 0;
    // Held, not owned in the game's sense: a target removed from the battle stays valid here
    // until the next check replaces it.
    engine::RefPtr<engine::Node> m_pTarget;
    float m_fSteerTime = 0.0f;
    float m_fTurnRate = 0.0f;
    engine::Vec2 m_startPos;
    int m_nHealthPoint = 30;
    engine::SpriteFrameCache* m_pFrameCache = nullptr;
    // The store of the layer whose entry steps this bullet (null: none), and the entry.
    BulletStore* m_pStore = nullptr;
    uint32_t m_nStoreIndex = 0;
    engine::Sprite* m_pEffectNode = nullptr;

    engine::Rect reachBox() const;
    float reachRadius() const;
    void refreshReach() const;

    // The pool the bullet goes back to (null: it is destroyed).
    engine::RefPtr<BulletPool> m_pPool;
};

// Inline: every bullet asks every frame, its own update and its store's entry alike.
__attribute__((always_inline)) inline const CBullet::Reach& CBullet::shape() const {
    if (m_reach.radius < 0 || m_reach.shapeStamp != getShapeStamp()) [[unlikely]]
        refreshReach();
    return m_reach;
}

// The store's look-ups that read a bullet, here where a bullet is known.
inline bool BulletStore::ownsWatch(const CBullet& bullet, uint32_t i) const {
    return bullet.getChangeWatch() == &m_watch[i].changed;
}

inline uint32_t BulletStore::readyEntry(const CBullet& bullet, uint64_t frame) {
    if (frame == m_frame) [[likely]] {
        if (bullet.m_pStore != this) return kNone;  // a player's shot, or one that takes its own update
        // The holes of bullets that left are passed over here: a frame meets hundreds.
        const size_t n = m_bullets.size();
        uint32_t i = m_cursor;
        while (i < n && !m_bullets[i]) ++i;
        if (i < n && m_bullets[i] == &bullet) [[likely]] {
            m_cursor = i + 1;
            if (!m_watch[i].changed && ownsWatch(bullet, i)) return m_ready[i] ? i : kNone;
            return load(i) ? i : kNone;
        }
    }
    return readyEntryFound(bullet, frame);
}
