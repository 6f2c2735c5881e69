/*
 * Switches the given sprites to red and back, with m_bNormalColor as the gate: tinting works only
 * while it is true, timing and restoring only while it is false.
 */
#include "game/player/HitTint.h"

void HitTint::tint(Parts parts) {
    if (!m_bNormalColor) return;
    for (const auto& part : parts) {
        m_savedColor = part->getColor();
        part->setColor(engine::Color3B::red());
    }
    m_bNormalColor = false;
}

void HitTint::tintKeepingSaved(Parts parts) {
    if (!m_bNormalColor) return;
    colour(parts, engine::Color3B::red());
    m_bNormalColor = false;
}

void HitTint::update(float dt, Parts parts) {
    if (m_bNormalColor) return;
    m_fTintTime += dt;
    if (m_fTintTime <= kDuration) return;
    restoreNow(parts);
}

void HitTint::restoreNow(Parts parts) {
    if (m_bNormalColor) return;
    // Clearing the clock here makes the next tint count from zero.
    m_fTintTime = 0.0f;
    colour(parts, m_savedColor);
    m_bNormalColor = true;
}

void HitTint::colour(Parts parts, engine::Color3B color) {
    for (const auto& part : parts) part->setColor(color);
}
