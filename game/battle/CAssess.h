#pragma once
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

namespace engine {
class SpriteFrameCache;
} // namespace engine

// What a pop-up shows and where: kinds 0..3 are the praise words of destroyed enemies, 4..13 the
// labels of collected power-ups; the position is in battle-layer coordinates.
struct ASSESS_DATA {
    int mKind = 0;
    engine::Vec2 mPosition;
};

// A short pop-up on the battle layer: it swells, settles and removes itself after 0.3 s.
class CAssess : public engine::Sprite {
public:
    static constexpr float kSwellScale = 1.5f;
    static constexpr float kSwellTime = 0.1f;
    static constexpr float kSettleTime = 0.2f;

    // A new pop-up, already animating; the caller adds it to the battle layer (z 58).
    static engine::RefPtr<CAssess> createAssess(ASSESS_DATA data);
    // The picture a kind shows: "CN_Assess01.png" for kind 0.
    static std::string frameNameOf(int kind, const std::string& prefix = "CN_");
    // Where a pop-up of `size` asked for at `wanted` is shown: moved as little as it takes to
    // stay inside the window at its largest swell and off the buttons (up or down, whichever
    // is nearer and inside the window).
    static engine::Vec2 keptClear(engine::Vec2 wanted, engine::Size size, engine::Size window,
                                  const std::vector<engine::Rect>& buttons);

    CAssess();
    ~CAssess() override;

    void removeCallback();
    const ASSESS_DATA& getData() const { return m_data; }

private:
    void createSprite(ASSESS_DATA data);

    engine::Size m_winSize;
    engine::SpriteFrameCache* m_pFrameCache = nullptr;
    ASSESS_DATA m_data;
    std::string m_szPrefix = "CN_";
};
