#pragma once
#include <vector>

#include "engine/actions/ProgressTarget.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

// Shows part of a sprite by a percentage 0..100 (clamped); ProgressTo drives it.
// Bar: the visible part is a rectangle of the sprite grown from the midpoint; the bar change
// rate says which axes grow (1) and which stay whole (0). A bar that fills from the left has
// midpoint (0, y) and change rate (1, 0). Radial: a pie swept clockwise from 12 o'clock around
// the midpoint. Coordinates are fractions of the sprite's quad. The sprite is not a child; the
// timer takes its size and draws its frame. Anchor (0.5, 0.5).
class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { Radial, Bar };

    static RefPtr<ProgressTimer> create(const RefPtr<Sprite>& sprite);

    ProgressTimer();
    bool initWithSprite(const RefPtr<Sprite>& sprite);

    void setSprite(const RefPtr<Sprite>& sprite);
    Sprite* getSprite() const { return m_sprite.get(); }
    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }

    void setPercentage(float percentage) override;
    float getPercentage() const override { return m_percentage; }

    // Clamped to 0..1 on each axis.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return m_barChangeRate; }

    // The part shown, as fractions of the sprite (bar type).
    Rect barRegion() const;
    // Corner points of the pie (radial type): the midpoint, then the boundary from 12 o'clock
    // clockwise to the sweep's end. Empty at 0 %.
    std::vector<Vec2> radialFan() const;

    void draw(RenderContext& context, const AffineTransform& world) override;

private:
    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
};

} // namespace engine
