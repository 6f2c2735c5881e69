#pragma once
#include "game/data/GameKinds.h"

// Tuning and spawn records. All are plain values, passed and returned as copies; a
// default-constructed record is the all-zero record the look-ups hand out for a miss.

struct ENEMY_DATA {
    ENEMY_KINDS mKind = EK_DEFAULT;
    int mPictureIndex = 0;
    int mScoreValue = 0;
    float mMoveSpeed = 0.0f;
    int mHealthPoint = 0;
    int mAttack = 0;
};

struct ARMY_DATA {
    ARMY_KINDS mKind = AK_DEFAULT;
    int mPictureIndex = 0;
    int mScoreValue = 0;
    float mMoveSpeed = 0.0f;
    int mHealthPoint = 0;
    int mAttack = 0;
};

struct LEVEL_DATA {
    int mLevelId = 0;
    float mMapSpeed = 0.0f;
    float mBossTime = 0.0f;
};

struct FLY_DATA {
    FLYING_ATTITUDE mAttitude = FA_TOP_DIVE;
    float x = 0.0f;
    float y = 0.0f;
    float m_fTime = 0.0f;
    ENEMY_KINDS mKind = EK_DEFAULT;
};

struct LAND_DATA {
    float x = 0.0f;
    float y = 0.0f;
    float m_fTime = 0.0f;
    ARMY_KINDS mKind = AK_DEFAULT;
};

struct PLAYER_DATA {
    PLAYER_KINDS mKind = PK_DEFAULT;
    int mWeapon = 0;
    int mLevel = 0;
    int mFreePropertyPoints = 0;
    int mSpeed = 0;
    int mArmor = 0;
    int mAttack = 0;
    int mBonusAttack = 0;
    int mHealthPoint = 0;
    int mIndex = 0;
    bool mIsOwn = false;
    // Refit bounds.
    int mBaseArmor = 0;
    int mBaseAttack = 0;
    int mBaseBonus = 0;
    int mMaxArmor = 0;
    int mMaxAttack = 0;
    int mMaxBonus = 0;
};
