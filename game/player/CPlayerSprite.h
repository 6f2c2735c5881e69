#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameRecords.h"
#include "game/player/HitTint.h"
#include "game/player/ItemKinds.h"
#include "game/projectiles/BulletKinds.h"

// The player's fighter. Its own small content rectangle (25 x 27.5, centred on its position) is
// its hit box in every collision; its pictures are children. The battle plane (tag 20000) flies
// in, is steered by touch, fires its gun and carries the items' effects; the show plane of the
// plane list (tag 0) stands still and fires silently.
class CPlayerSprite : public engine::Node {
public:
    // Life states (m_nState).
    static constexpr int kConstructed = 0;
    static constexpr int kEntering = 1;
    static constexpr int kActive = 2;
    static constexpr int kAutoFlight = 3;
    static constexpr int kAtApproach = 4;
    static constexpr int kDestroyed = 5;
    static constexpr int kExplosionOver = 6;

    static constexpr float kWidth = 25.0f;
    static constexpr float kHeight = 27.5f;
    // Tag of the iron curtain's blink.
    static constexpr int kIronCurtainBlinkTag = 20086;

    CPlayerSprite() { m_curData.mIndex = 1; }

    // ---- creation
    static engine::RefPtr<CPlayerSprite> createPlayer(PLAYER_KINDS kind);
    static engine::RefPtr<CPlayerSprite> createShowPlayer(PLAYER_KINDS kind, engine::Vec2 point);
    void createSprite(PLAYER_KINDS kind);
    void createSprite(PLAYER_KINDS kind, engine::Vec2 point);
    void activatePlayer();

    // ---- control and display
    void setTargetPoint(engine::Vec2 point);
    void setFlyingAttitude(float dx);
    void displayFrameByIndex(unsigned index);
    void playerUpdate(float dt);
    void setAutoFly();
    void runLand(engine::Vec2 point);

    // ---- hit points
    void underAttack(int damage);
    void addHealthPoint(int amount);
    bool isDead() const { return m_nState > kAtApproach; }
    float getHPPercentage() const;

    // ---- death
    void lostPower();
    void runEffect();
    void removeSelf();
    // The item kinds lostPower scatters: every active item, then one IK_FIREDEFAULT.
    std::vector<ITEM_KINDS> getDropKinds() const;

    // ---- main gun
    void addPower();
    void fireBullet(float dt);

    // ---- items on the plane
    // A collected item: applied at once, or held in the slot when "Run" is off.
    void addItemKind(ITEM_KINDS kind, float seconds);
    // An effect the battle grants (the revive's and the invincibility skill's iron curtain):
    // always applied at once, never held.
    void grantItemKind(ITEM_KINDS kind, float seconds);
    // Applies the held item and empties the slot; false (slot kept) when the slot is empty or
    // the plane is not in the fight (going down, or flying to the level end).
    bool usingHoldItem();
    void addItem(ITEM_KINDS kind);
    void itemUpdate(float dt);
    void removeItemByKind(ITEM_KINDS kind);
    void removeItemIndex(ITEM_KINDS kind);
    void removeAllItem();
    bool isExistItem(ITEM_KINDS kind) const;
    bool isShieldTaken() const { return isExistItem(IK_SHIELDTAKEN); }
    void addIronCurtain();
    void removeIronCurtain();
    void addWingMan();
    void removeWingMan();

    bool isNormalColor() const { return m_hitTint.isNormalColor(); }

    // ---- data model
    engine::Size m_winSize;
    engine::SpriteFrameCache* m_pFrameCache = nullptr;
    PLAYER_DATA m_curData{};
    PLAYER_DATA m_maxData{};
    std::vector<engine::RefPtr<engine::Sprite>> m_vFrames;
    engine::Vec2 m_targetPoint;
    float m_fAttitudeTime = 0.0f;
    int m_nFrameIndex = 0;
    engine::Sprite* m_pExplodeNode = nullptr;
    int m_nState = kConstructed;
    int m_nPowerLevel = 0;

    float m_fFireDefaultTime = 0.0f;
    float m_fFireBallTime = 0.0f;
    float m_fFireBallShotTime = 0.4f;
    float m_fIronCurtainTime = 0.0f;
    float m_fIronCurtainBase = 10.0f;
    float m_fShieldTime = 0.0f;
    float m_fRocketShotTime = 1.0f;
    float m_fSuperGunTime = 0.0f;
    float m_fSuperGunShotTime = 0.05f;
    float m_fSuperGunPhase = 0.0f;
    float m_fSideBulletTime = 0.0f;
    float m_fSideBulletShotTime = 0.2f;
    float m_fWingManTime = 0.0f;
    float m_fWingManShotTime = 0.2f;

    engine::Color3B m_normalColor;
    engine::Sprite* m_pShield = nullptr;
    engine::Sprite* m_pWingManLeft = nullptr;
    engine::Sprite* m_pWingManRight = nullptr;
    engine::Sprite* m_pFlash = nullptr;
    std::vector<ITEM_KINDS> m_vItems;
    float m_fFireClock = 0.0f;
    float m_fVolleyTime = 0.0f;
    float m_fBurstTime = 0.0f;
    // The red hit tint: its saved colour, its time and whether the pictures show their colour.
    HitTint m_hitTint;
    bool m_bShowMode = false;

private:
    void buildPictures(PLAYER_KINDS kind);
    void startUpdating();
    using NameBuffer = std::array<char, 64>;
    // Formatted into the caller's buffer: a wing man is made in the battle, without the heap.
    std::string_view pictureName(int number, NameBuffer& buffer) const;
    void updateAttitude(float dt);
    void updateAutoFlight(float dt);
    void fireVolley();
    void showMuzzleFlash();
    // 0.25 x B seconds, computed as B x 5 x 0.05 in float.
    float bonusSeconds() const;
    // An item weapon's damage: trunc(B x base x 0.05 + base).
    int itemDamage(int baseDamage) const;
    // Ends the effect of entry `index` and marks the entry finished (0).
    void finishItem(size_t index);
    void updateFireDefault(size_t index, float dt);
    void updateFireBall(size_t index, float dt);
    void updateIronCurtain(size_t index, float dt);
    void updateShield(size_t index, float dt);
    void updateRockets(size_t index, float dt);
    void updateSuperGun(size_t index, float dt);
    void updateWingMen(size_t index, float dt);
    void updateSideGuns(size_t index, float dt);
    // One bullet of an item's weapon, leaving from `at` on the plane's parent.
    void fireItemBullet(ITEM_KINDS kind, engine::Vec2 direction, engine::Vec2 at);
    void sendWingMenAway();
    void removeWingMenPair(engine::Sprite* left, engine::Sprite* right);
    void colourPictures(engine::Color3B color);
};
