#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/battle/BattleTypes.h"
#include "platform/sim/Autopilot.h"
#include "platform/sim/PilotSkill.h"
#include "platform/sim/PilotViews.h"
#include "platform/sim/ThreatDelay.h"

using platform::sim::Autopilot;
using platform::sim::BattleView;
using platform::sim::PilotMove;
using platform::sim::PilotSkill;
using platform::sim::Threat;
using platform::sim::ThreatDelay;

namespace {

constexpr float kDt = 1.0f / 60.0f;

PilotSkill skill(const std::string& text) {
    std::string error;
    const auto parsed = PilotSkill::parse(text, error);
    EXPECT_TRUE(parsed) << text << ": " << error;
    return parsed.value_or(PilotSkill{});
}

} // namespace

TEST(PilotSkillTest, PresetsAndChangesReadAndOthersAreRefused) {
    struct Case {
        const char* text;
        const char* name;
        float reaction;
        float maxDrag;
        bool flies;
    };
    const Case good[] = {
        {"expert", "expert", 0.0f, 14.0f, true},      {"auto", "expert", 0.0f, 14.0f, true},
        {"average", "average", 0.25f, 10.0f, true},   {"novice", "novice", 0.35f, 7.0f, true},
        {"idle", "idle", 0.0f, 14.0f, false},         {"expert,reaction=200", "expert", 0.2f, 14.0f, true},
        {"novice,speed=12,reaction=0", "novice", 0.0f, 12.0f, true},
    };
    for (const Case& c : good) {
        const PilotSkill s = skill(c.text);
        EXPECT_EQ(s.name, c.name) << c.text;
        EXPECT_FLOAT_EQ(s.reaction, c.reaction) << c.text;
        EXPECT_FLOAT_EQ(s.maxDrag, c.maxDrag) << c.text;
        EXPECT_EQ(s.flies, c.flies) << c.text;
    }
    struct Bad {
        const char* text;
        const char* named;
    };
    const Bad bad[] = {{"ace", "novice, average, expert or idle"}, {"", "novice, average"},
                       {"expert,", "comma"},                       {"expert,reaction", "key=value"},
                       {"expert,reaction=-1", "reaction="},        {"expert,reaction=2001", "reaction="},
                       {"expert,speed=0", "speed="},               {"expert,speed=15", "speed="},
                       {"expert,greed=x", "greed="},               {"expert,bombs=maybe", "count or panic"},
                       {"expert,nerve=3", "knows reaction"}};
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_FALSE(PilotSkill::parse(b.text, error)) << b.text;
        EXPECT_NE(error.find(b.named), std::string::npos) << b.text << ": " << error;
    }
}

TEST(PilotSkillTest, TheDescriptionNamesThePresetAndWhatDiffersAndReadsBack) {
    for (const char* text : {"expert", "novice", "average,reaction=300", "expert,aim=5,bombs=panic"}) {
        const PilotSkill s = skill(text);
        EXPECT_EQ(s.describe(), text);
        const PilotSkill back = skill(s.describe());
        EXPECT_EQ(back.describe(), s.describe());
        EXPECT_FLOAT_EQ(back.reaction, s.reaction);
    }
    EXPECT_EQ(skill("novice").delayFrames(kDt), 21);  // 350 ms
    EXPECT_EQ(skill("expert").delayFrames(kDt), 0);
}

TEST(ThreatDelayTest, HandsBackTheViewOfItsDelayAgoAndTheOldestOneBefore) {
    ThreatDelay delay(3);
    std::vector<float> seenY;
    for (int frame = 0; frame < 8; ++frame) {
        const std::vector<Threat> now = {{{0, static_cast<float>(frame)}, {}, {1, 1}}};
        seenY.push_back(delay.see(now).front().center.y);
    }
    EXPECT_EQ(seenY, (std::vector<float>{0, 0, 0, 0, 1, 2, 3, 4}));

    ThreatDelay none(0);
    const std::vector<Threat> now = {{{5, 6}, {}, {1, 1}}};
    EXPECT_EQ(&none.see(now), &now) << "no delay: this frame's own view";

    // Carried on along the motion it was seen with: it looks where it would be now.
    ThreatDelay foreseen(2, 2 * kDt);
    for (int frame = 0; frame < 5; ++frame) {
        const std::vector<Threat> moving = {{{0, 100.0f - 60.0f * kDt * frame}, {0, -60.0f}, {1, 1}}};
        const Threat seen = foreseen.see(moving).front();
        if (frame >= 2) {
            EXPECT_NEAR(seen.center.y, moving.front().center.y, 1e-3f) << frame;
        }
    }
}

TEST(PilotSkillTest, TheExpertFliesExactlyAsTheAutopilotAlone) {
    Autopilot plain;
    Autopilot expert(Autopilot::Tuning{}, skill("expert"), 99);
    const Autopilot::Tuning a = plain.tuning(), b = expert.tuning();
    EXPECT_EQ(a.maxDrag, b.maxDrag);
    EXPECT_EQ(a.itemReach, b.itemReach);
    const engine::Vec2 p{240, 130};
    for (int frame = 0; frame < 30; ++frame) {
        BattleView view = flying(p);
        view.superBombs = 2;
        view.threats.push_back(fallingOnto(p, 0.05f + 0.01f * static_cast<float>(frame % 7), 0.0f, 10));
        view.items.push_back({{200, 200}, {0, -60}});
        const PilotMove m1 = plain.decide(view, kDt), m2 = expert.decide(view, kDt);
        ASSERT_EQ(m1.drag.has_value(), m2.drag.has_value()) << frame;
        if (m1.drag) {
            EXPECT_EQ(*m1.drag, *m2.drag) << frame;
        }
        EXPECT_EQ(m1.tap, m2.tap) << frame;
    }
}

TEST(PilotSkillTest, ALatePilotDodgesABulletOnlyOnceItHasSeenIt) {
    const engine::Vec2 p{240, 130};
    Autopilot late(Autopilot::Tuning{}, skill("expert,reaction=100"), 1);  // 6 frames
    int firstDodge = -1;
    for (int frame = 0; frame < 10 && firstDodge < 0; ++frame) {
        BattleView view = flying(p);
        if (frame > 0) view.threats.push_back(fallingOnto(p, 0.4f, 0.0f, 10));  // appears at frame 1
        if (late.decide(view, kDt).drag) firstDodge = frame;
    }
    EXPECT_EQ(firstDodge, 7) << "seen 6 frames after it came";
}

TEST(PilotSkillTest, NoiseComesFromThePilotsOwnSeedAndTheFingerKeepsItsSpeed) {
    auto flight = [](uint64_t seed) {
        Autopilot pilot(Autopilot::Tuning{}, skill("novice"), seed);
        std::vector<engine::Vec2> drags;
        for (int frame = 0; frame < 40; ++frame) {
            const PilotMove m = pilot.decide(flying({240, 130}), kDt);
            drags.push_back(m.drag.value_or(engine::Vec2{}));
            EXPECT_LE(std::hypot(drags.back().x, drags.back().y), 7.0f + 1e-3f) << "the novice's finger";
        }
        return drags;
    };
    const auto a = flight(5), b = flight(5), c = flight(6);
    EXPECT_EQ(a, b) << "the same seed wobbles alike";
    EXPECT_NE(a, c);
}

TEST(PilotSkillTest, APanickingPilotTapsTheBombButtonWithNoBombLeft) {
    const engine::Vec2 p{240, 130};
    for (const char* text : {"expert", "expert,bombs=panic"}) {
        Autopilot pilot(Autopilot::Tuning{}, skill(text), 1);
        BattleView view = flying(p);
        view.superBombs = 0;
        for (int i = 0; i < 12; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
            const engine::Vec2 at{p.x + 60.0f * std::cos(a), p.y + 60.0f * std::sin(a)};
            view.threats.push_back({at, (p - at) * 2.0f, {4, 4}});
        }
        const PilotMove move = pilot.decide(view, kDt);
        EXPECT_EQ(move.tap.has_value(), std::string(text) != "expert") << text;
    }
}
