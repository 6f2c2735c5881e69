/*
 * Compares the bullets a plane really fires with a written-out table of patterns, and checks the
 * rhythm, sound and muzzle flash of the volleys. A case puts a plane on the layer, steps to the
 * fifth active frame, when the first volley is due, and reads the bullets found there. Planes from
 * createShowPlayer() are active at once but silent, while those from createPlayer() make the fire
 * sound and must have their entry flight cut short first. Planes and bullets are taken off the
 * layer after each case, because the next one counts what it finds there.
 */
#include <cmath>
#include <string>
#include <vector>

#include "../projectiles/BattleFixture.h"
#include "engine/audio/AudioEngine.h"
#include "game/player/CPlayerSprite.h"
#include "game/projectiles/BulletMath.h"

using namespace battletest;

namespace {

// One expected bullet: look, motion, offset factors, heading in degrees (the angle stated
// beside each direction), mParam; SWING marks the PK_KINGKONG sway (+1) and its mirror (-1).
constexpr float SWING = 1000.0f;
// Both markers lie far outside the range of real headings in degrees, and they are compared
// unchanged, so exact float equality works.
constexpr float MIRROR = -1000.0f;
// look selects the picture and motion is compared with the bullet's mKind; the two can differ, as
// in look 7 with motion 0. kx and ky are multiples of that picture's width and height, measured
// from the plane's position.
struct Bullet {
    int look, motion;
    double kx, ky;
    float heading;
    float param;
};
// The order of the bullets matters: the test pairs them with the fired ones by index.
struct Volley {
    PLAYER_KINDS kind;
    int level;
    float speed;
    std::vector<Bullet> bullets;
};

// The patterns, written out as the design lists them.
const std::vector<Volley>& volleys() {
    // A negative kx lies left of the plane and carries a negative heading where the bullets fan
    // out. A negative ky starts below the plane's position, as in the outer pair of PK_GHOST at
    // level 2.
    static const std::vector<Volley> table{
        {PK_DEFAULT, 0, 900, {{0, 0, -0.25, 0.99, 0, 0}, {0, 0, 0.25, 0.99, 0, 0}}},
        {PK_HURRICANE, 0, 450, {{10, 10, 0, 0.99, 0, 45}, {11, 11, 0, 0.99, 0, 45}}},
        {PK_WOLFANG, 0, 900, {{7, 0, -0.5, 1.2, 0, 0}, {7, 0, 0.5, 1.2, 0, 0}}},
        {PK_EAGLEEYE, 0, 500, {{12, 12, 0.5, 1.5, 0, 1}, {13, 13, -0.5, 1.5, 0, 1}}},
        {PK_KINGKONG, 0, 500, {{9, 9, 0.5, 1.5, SWING, 1}, {9, 9, -0.5, 1.5, MIRROR, 1}}},
        {PK_TITAN, 0, 900, {{0, 0, -0.5, 0.99, 0, 0}, {0, 0, 0.5, 0.99, 0, 0}}},
        {PK_GHOST, 0, 900, {{0, 0, -0.5, 0.99, 0, 0}, {0, 0, 0.5, 0.99, 0, 0}}},

        {PK_DEFAULT, 1, 900,
         {{0, 0, -0.25, 0.99, 0, 0}, {0, 0, 0.25, 0.99, 0, 0}, {0, 0, -0.75, 0.66, 0, 0}, {0, 0, 0.75, 0.66, 0, 0}}},
        {PK_HURRICANE, 1, 450,
         {{10, 10, 0, 0.99, 0, 90}, {11, 11, 0, 0.99, 0, 90}, {10, 10, 0, 0.99, 0, 45}, {11, 11, 0, 0.99, 0, 45}}},
        {PK_WOLFANG, 1, 900,
         {{7, 0, -0.5, 1.2, 0, 0}, {7, 0, 0.5, 1.2, 0, 0}, {7, 0, -0.5, 0.9, -10.62f, 0}, {7, 0, 0.5, 0.9, 10.62f, 0}}},
        {PK_EAGLEEYE, 1, 500,
         {{12, 12, 0.5, 1.5, 0, 1}, {13, 13, -0.5, 1.5, 0, 1}, {12, 12, 0.5, 1.5, 0, 7}, {13, 13, -0.5, 1.5, 0, 7}}},
        {PK_KINGKONG, 1, 500,
         {{9, 9, -0.5, 1.5, SWING, 1}, {9, 9, 1.5, 1.5, SWING, 1}, {9, 9, 0.5, 1.5, MIRROR, 1}, {9, 9, -1.5, 1.5, MIRROR, 1}}},
        {PK_TITAN, 1, 900,
         {{0, 0, -0.5, 0.99, 0, 0}, {0, 0, 0.5, 0.99, 0, 0}, {0, 0, -0.5, 0.66, -12.10f, 0}, {0, 0, 0.5, 0.66, 12.10f, 0}}},
        {PK_GHOST, 1, 900,
         {{0, 0, -0.5, 0.99, 0, 0}, {0, 0, 0.5, 0.99, 0, 0}, {0, 0, -0.5, 0.66, -12.10f, 0}, {0, 0, 0.5, 0.66, 12.10f, 0}}},

        {PK_DEFAULT, 2, 900,
         {{1, 0, -0.25, 0.99, 0, 0}, {1, 0, 0.25, 0.99, 0, 0}, {1, 0, -0.75, 0.66, 0, 0}, {1, 0, 0.75, 0.66, 0, 0},
          {1, 0, -1.25, 0.33, 0, 0}, {1, 0, 1.25, 0.33, 0, 0}}},
        {PK_HURRICANE, 2, 450,
         {{10, 10, 0, 0.99, 0, 45}, {11, 11, 0, 0.99, 0, 45}, {10, 10, 0, 0.99, 0, 90}, {11, 11, 0, 0.99, 0, 90},
          {10, 10, 0, 0.99, 0, 150}, {11, 11, 0, 0.99, 0, 150}}},
        {PK_WOLFANG, 2, 900,
         {{7, 0, -1.25, 1.2, -15.64f, 0}, {7, 0, -0.25, 1.2, -9.09f, 0}, {7, 0, -0.5, 0.9, 0, 0}, {7, 0, 0.5, 0.9, 0, 0},
          {7, 0, 0.25, 1.2, 9.09f, 0}, {7, 0, 1.25, 1.2, 15.64f, 0}}},
        {PK_EAGLEEYE, 2, 500,
         {{12, 12, 0.5, 1.5, 0, 1}, {13, 13, -0.5, 1.5, 0, 1}, {12, 12, 0.5, 1.5, 0, 7}, {13, 13, -0.5, 1.5, 0, 7},
          {12, 12, 0.5, 1.5, 0, 12}, {13, 13, -0.5, 1.5, 0, 12}}},
        {PK_KINGKONG, 2, 500,
         {{9, 9, 0.5, 1.5, SWING, 1}, {9, 9, 2.5, 1.5, SWING, 1}, {9, 9, -1.5, 1.5, SWING, 1},
          {9, 9, -0.5, 1.5, MIRROR, 1}, {9, 9, -2.5, 1.5, MIRROR, 1}, {9, 9, 1.5, 1.5, MIRROR, 1}}},
        {PK_TITAN, 2, 900,
         {{1, 0, -1.25, 0.66, -17.74f, 0}, {1, 0, -0.25, 0.66, -11.31f, 0}, {1, 0, -0.5, 0.99, 0, 0},
          {1, 0, 0.5, 0.99, 0, 0}, {1, 0, 0.25, 0.66, 11.31f, 0}, {1, 0, 1.25, 0.66, 17.74f, 0}}},
        {PK_GHOST, 2, 900,
         {{0, 0, -1.25, -0.099, -17.74f, 0}, {0, 0, -0.25, 0.66, -11.31f, 0}, {0, 0, -0.5, 0.99, 0, 0},
          {0, 0, 0.5, 0.99, 0, 0}, {0, 0, 0.25, 0.66, 11.31f, 0}, {0, 0, 1.25, -0.099, 17.74f, 0}}},
    };
    return table;
}

// The first picture of a look and its registered size.
std::string lookPicture(int look) {
    // Looks 10 and 11 share one first picture, as do 12 and 13, so within such a pair only the
    // motion tells the bullets apart. Other looks count from zero while the file numbers start at
    // one: look 0 is "Bullet_01.png".
    switch (look) {
    case 7: return "Bullet08_01.png";
    case 9: return "Bullet_10.png";
    case 10:
    case 11: return "Bullet11_01.png";
    case 12:
    case 13: return "Bullet13_01.png";
    default: return frameName("Bullet_%02d.png", look + 1);
    }
}

class WeaponPatternTest : public BattleTest {
protected:
    CPlayerSprite* showPlane(PLAYER_KINDS kind, int level) {
        auto plane = CPlayerSprite::createShowPlayer(kind, {240, 400});
        plane->m_nPowerLevel = level;
        // A value chosen here so that the test can recognise it in each bullet's mAttack.
        plane->m_curData.mAttack = 17;
        return add(plane, 42);
    }
    // Counts all fire sounds recorded so far, so callers compare two readings or start from an
    // empty recording.
    int fireEffects() const {
        int n = 0;
        for (const auto& call : engine::AudioEngine::shared().recording()->calls)
            n += call.op == "playEffect" && call.path == "sounds/Fire01.ogg";
        return n;
    }
};

TEST_F(WeaponPatternTest, EveryPlaneFiresItsPatternAtEveryPowerLevel) {
    for (const Volley& volley : volleys()) {
        SCOPED_TRACE(std::to_string(volley.kind) + " level " + std::to_string(volley.level));
        CPlayerSprite* plane = showPlane(volley.kind, volley.level);
        step(4);
        // Nothing may be fired in the first four frames. This also catches bullets left over from
        // the previous row.
        ASSERT_TRUE(bullets(40000).empty());
        step();  // the fifth active frame: the first volley
        const std::vector<CBullet*> fired = bullets(40000);
        ASSERT_EQ(fired.size(), volley.bullets.size());

        // The sway depends on the plane's own fire clock, read after the frame that fired, so the
        // expected heading is computed here and cannot stand in the table. Mirrored bullets use
        // the same angle with its sign changed.
        const double swing = std::sin(3.14 * plane->m_fFireClock) * 0.113;
        const float swingHeading = BulletMath::heading({static_cast<float>(swing), 0.993f});
        for (size_t i = 0; i < fired.size(); ++i) {
            SCOPED_TRACE(i);
            const Bullet& want = volley.bullets[i];
            const CBullet* got = fired[i];
            const BULLET_DATA& data = got->getData();
            const auto frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(lookPicture(want.look));
            ASSERT_TRUE(frame);
            EXPECT_TRUE(got->isFrameDisplayed(frame.get()));
            EXPECT_EQ(data.mKind, want.motion);
            EXPECT_FLOAT_EQ(data.mSpeed, volley.speed);
            EXPECT_FLOAT_EQ(data.mParam, want.param);
            EXPECT_EQ(data.mAttack, 17);
            EXPECT_NEAR(data.mDirection.length(), 1.0f, 1e-5);
            const float heading = want.heading == SWING ? swingHeading : want.heading == MIRROR ? -swingHeading : want.heading;
            EXPECT_NEAR(BulletMath::heading(data.mDirection), heading, 0.01);
            const engine::Size size = frame->originalSize();
            // The bullets are still at their muzzle points, since they have not moved in the frame
            // that fired them. With kx = -0.25 a bullet starts a quarter of its picture's width
            // left of 240.
            EXPECT_NEAR(got->getPositionX(), 240 + size.width * want.kx, 1e-3);
            EXPECT_NEAR(got->getPositionY(), 400 + size.height * want.ky, 1e-3);
        }
        plane->removeFromParent();
        for (CBullet* b : fired) b->removeFromParent();
    }
}

TEST_F(WeaponPatternTest, KingKongSwaysWithinSixAndAHalfDegrees) {
    CPlayerSprite* plane = showPlane(PK_KINGKONG, 0);
    float widest = 0;
    for (int frame = 0; frame < 240; ++frame) {
        step();
        // A bullet is measured again in each frame it stays on the layer, which does no harm
        // because only the largest angle is kept.
        for (CBullet* b : bullets(40000)) widest = std::max(widest, std::fabs(BulletMath::heading(b->getData().mDirection)));
    }
    EXPECT_GT(widest, 6.0f);
    // At full swing the direction is 0.113 sideways to 0.993 forward, and the arctangent of their
    // ratio is about 6.49 degrees.
    EXPECT_LE(widest, 6.50f);
    (void)plane;
}

TEST_F(WeaponPatternTest, BurstsOfThreeVolleysEveryTwentySixFrames) {
    auto plane = CPlayerSprite::createPlayer(PK_DEFAULT);
    // Stops the entry flight, so that frame 1 of the loop is also the plane's first active frame
    // and the expected numbers can be read from there.
    plane->stopAllActions();
    plane->m_nState = CPlayerSprite::kActive;  // active from the first frame on
    add(plane, 42);
    std::vector<int> volleyFrames;
    for (int frame = 1; frame <= 26 * 5; ++frame) {
        const int before = fireEffects();
        step();
        // A volley is noticed by its sound, which is why this needs a battle plane and not the
        // silent show plane.
        if (fireEffects() != before) volleyFrames.push_back(frame);
    }
    // 26-frame cycles: volleys only in the first 16 frames (0.28 s), 5 frames apart, the first on
    // frame 5. The time since the last volley carries over the pause, so the first volley of
    // each cycle comes a frame earlier than the last one's, and every fifth cycle holds four.
    const std::vector<int> expected{5, 10, 15, 30, 35, 40, 55, 60, 65, 80, 85, 90, 105, 110, 115, 120};
    EXPECT_EQ(volleyFrames, expected);
    // Frames count from 1, so (f - 1) % 26 is the zero-based place in the cycle. Frame 120 gives
    // 119 % 26 = 15, the last place where firing is allowed.
    for (int f : volleyFrames) EXPECT_LE((f - 1) % 26, 15) << f;
}

TEST_F(WeaponPatternTest, MuzzleFlashAndSoundFollowEveryVolley) {
    struct Case {
        bool show;
        PLAYER_KINDS kind;
        int level;
        size_t bullets;
        int sounds;
    };
    const Case cases[] = {
        {true, PK_DEFAULT, 0, 2, 0},   // the show plane fires silently
        {false, PK_DEFAULT, 0, 2, 1},  // the battle plane with its sound
        {false, PK_NEXT, 0, 0, 1},     // no pattern: flash and sound only
        {false, PK_DEFAULT, 3, 0, 1},  // no such power level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.show ? " show" : " battle"));
        // The expected sound counts are absolute, so each case has to begin with nothing recorded
        // from the one before.
        engine::AudioEngine::shared().setBackend(nullptr);
        engine::RefPtr<CPlayerSprite> plane = c.show ? CPlayerSprite::createShowPlayer(c.kind, {240, 400})
                                                     : CPlayerSprite::createPlayer(c.kind);
        if (!c.show) {
            plane->stopAllActions();
            plane->m_nState = CPlayerSprite::kActive;
        }
        plane->m_nPowerLevel = c.level;
        add(plane, 42);
        step(5);
        EXPECT_EQ(bullets(40000).size(), c.bullets);
        EXPECT_EQ(fireEffects(), c.sounds);
        ASSERT_NE(plane->m_pFlash, nullptr);
        EXPECT_EQ(plane->m_pFlash->getParent(), plane.get());
        // Relative to the plane's own corner: half its width of 25, and twice its height of 27.5.
        EXPECT_EQ(plane->m_pFlash->getPosition(), engine::Vec2(12.5f, 55.0f));
        // A negative order draws the flash behind the plane.
        EXPECT_EQ(plane->m_pFlash->getLocalZOrder(), -1);
        step(5);  // the next volley replaces the flash
        EXPECT_EQ(fireEffects(), 2 * c.sounds);
        // A flash left over from the first volley would make this nine.
        EXPECT_EQ(plane->getChildrenCount(), 5u + 3u);  // five pictures, shield, explosion node, one flash
        plane->removeFromParent();
        for (CBullet* b : bullets(40000)) b->removeFromParent();
    }
}

} // namespace
