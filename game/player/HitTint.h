#pragma once
#include <span>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

// The red flash of a hit, shared by the plane, the enemies and the bosses: the hit parts turn
// red and get their saved colour back once the tint has shown for more than 0.1 s.
class HitTint {
public:
    static constexpr float kDuration = 0.1f;
    using Parts = std::span<const engine::RefPtr<engine::Sprite>>;

    // Unless the tint already shows: saves the parts' colour (walking them in turn, so the last
    // part's colour is kept) and colours them red. Hits during the tint save nothing again.
    void tint(Parts parts);
    // The same, keeping the colour given to setSavedColor (bosses save theirs at entry).
    void tintKeepingSaved(Parts parts);
    // Advances the tint by dt; once it has shown for more than 0.1 s the parts get the saved
    // colour back.
    void update(float dt, Parts parts);
    // Ends a showing tint at once.
    void restoreNow(Parts parts);

    bool isNormalColor() const { return m_bNormalColor; }
    void setNormalColor(bool normal) { m_bNormalColor = normal; }
    engine::Color3B getSavedColor() const { return m_savedColor; }
    void setSavedColor(engine::Color3B color) { m_savedColor = color; }
    float getTintTime() const { return m_fTintTime; }

private:
    static void colour(Parts parts, engine::Color3B color);

    engine::Color3B m_savedColor;
    float m_fTintTime = 0.0f;
    bool m_bNormalColor = true;
};
