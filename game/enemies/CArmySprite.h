#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameRecords.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/PictureName.h"
#include "game/player/HitTint.h"
#include "game/projectiles/BulletKinds.h"

namespace engine {
class SpriteFrameCache;
} // namespace engine

// A ground unit: tank, missile carrier, capped gun, battery or bunker on the scrolling map. It
// moves down the screen at its catalogue speed, turns its turret to the player and fires short
// bursts; the capped guns fight only once their cap has opened. Destroyed, it leaves a wreck
// that scrolls on until it is below the screen. Child of the battle layer; finds the player
// there by tag.
class CArmySprite : public EnemyBase {
public:
    // Life states (m_nState).
    static constexpr int kCreated = 0;
    static constexpr int kCapped = 1;
    static constexpr int kActive = 2;
    static constexpr int kDying = 3;
    static constexpr int kFinished = 4;  // a wreck or off screen: removed once below the screen

    static constexpr int kTag = 11000;
    static constexpr int kBulletTag = 30000;
    static constexpr int kBulletZ = 30;
    static constexpr float kWarmUpTime = 2.0f;
    static constexpr float kShellGap = 0.5f;
    // The missile carrier's rhythm: one rocket once the accumulator passes this, then a new
    // warm-up.
    static constexpr float kRocketGap = 1.5f;
    static constexpr float kCapFrameDelay = 0.2f;
    // Boxes closer than this to the top edge are under the HUD and cannot be hit.
    static constexpr float kTopMargin = 70.0f;

    // Picture numbers of a unit's set.
    static constexpr int kBodyPicture = 1;
    static constexpr int kSecondBodyPicture = 2;
    static constexpr int kTurretPicture = 3;
    static constexpr int kWreckPicture = 4;
    static constexpr int kSecondWreckPicture = 5;
    static constexpr int kFirstCapPicture = 10;
    static constexpr int kOpenCapPicture = 16;

    // Null for a kind outside ARMY_KINDS.
    static engine::RefPtr<CArmySprite> createArmy(ARMY_KINDS kind, LAND_DATA spawn);
    // "NPC_Tank01_03.png" for picture set 1, picture 3.
    static PictureName pictureName(int pictureIndex, int number);

    CArmySprite();
    ~CArmySprite() override;

    bool isCheck() const override;
    void underAttack(int damage) override;
    bool isInScene() const;

    void update(float dt) override { enemyUpdate(dt); }

    int getState() const { return m_nState; }
    const ARMY_DATA& getData() const { return m_data; }
    int getHealthPoint() const { return m_data.mHealthPoint; }
    const LAND_DATA& getSpawn() const { return m_landData; }
    bool usesSecondPicture() const { return m_bSecondPicture; }
    int getShots() const { return m_nShots; }
    float getWarmUpTime() const { return m_fWarmUpTime; }
    engine::Sprite* getBase() const { return m_pBase; }
    engine::Sprite* getTurret() const { return m_pTurret.get(); }
    engine::Sprite* getWreck() const { return m_pWreck; }
    engine::Sprite* getCap() const { return m_pCap; }
    const HitTint& getTint() const { return m_tint; }

    // End of the cap animation: a gun still capped becomes active.
    void openCapCall();

private:
    void createSprite(ARMY_KINDS kind);
    engine::RefPtr<engine::Sprite> addPicture(engine::Node* parent, int number);
    void addCap();

    void enemyUpdate(float dt);
    void aimTurret();
    void scroll(float dt);
    void fireBullet(float dt);
    void fireShell();
    void launchRocket();
    void addBullet(BULLET_DATA data, BULLET_KINDS look, engine::Vec2 at);
    engine::Node* findPlayer() const;

    void runEffect();
    void removeSelf();

    engine::Size m_winSize;
    engine::SpriteFrameCache* m_pFrameCache = nullptr;
    ARMY_DATA m_data;
    engine::Sprite* m_pBase = nullptr;
    engine::RefPtr<engine::Sprite> m_pTurret;
    engine::Sprite* m_pWreck = nullptr;
    engine::Sprite* m_pCap = nullptr;
    engine::Sprite* m_pExplosion = nullptr;
    int m_nState = kCreated;
    bool m_bSecondPicture = false;
    HitTint m_tint;
    float m_fWarmUpTime = 0.0f;
    float m_fFireTime = 0.0f;
    int m_nShots = 0;
    LAND_DATA m_landData;
};
