#include "game/projectiles/BulletBatch.h"

#include "game/battle/BattleTypes.h"
#include "game/projectiles/CBullet.h"

namespace {
// Past this many planes every staying bullet takes the full test, as its own update would.
constexpr size_t kShortList = 8;
} // namespace

bool BulletBatch::canJoin(const CBullet& bullet, const engine::Node* layer) {
    const engine::Node* parent = bullet.getParent();
    return bullet.m_nState == CBullet::kFlying && bullet.m_bFliesStraight && bullet.m_nTargetTag == 0 &&
           bullet.getTag() == BattleTag::kEnemyBullet && parent && (!layer || parent == layer);
}

void BulletBatch::add(CBullet& bullet, engine::Scheduler::Run::Mark after) {
    if (m_count == 0) m_layer = bullet.getParent();
    const size_t i = m_count++;
    const CBullet::Reach& shape = bullet.shape();
    const engine::Vec2 p = bullet.getPosition();
    m_bullets[i] = &bullet;
    m_after[i] = after;
    m_x[i] = p.x;
    m_y[i] = p.y;
    m_speed[i] = bullet.m_data.mSpeed;
    m_dirX[i] = bullet.m_data.mDirection.x;
    m_dirY[i] = bullet.m_data.mDirection.y;
    m_rotation[i] = bullet.getRotation();
    m_spinRate[i] = bullet.m_fSpinRate;
    m_age[i] = bullet.m_fAge;
    m_radius[i] = shape.radius;
    m_minX[i] = shape.minX;
    m_maxX[i] = shape.maxX;
    m_minY[i] = shape.minY;
    m_maxY[i] = shape.maxY;
    m_cornerPlaced[i] = bullet.isIgnoreAnchorPointForPosition();
}

// Branch-free over plain columns, so the compiler can take several bullets at a time. Each
// value is worked out as CBullet's own update works it out (the same operations in the same
// order): the step, dt * speed, is formed first and then scaled by each direction component.
bool BulletBatch::advance(float dt) {
    const size_t n = m_count;
    unsigned staying = 0;
    for (size_t i = 0; i < n; ++i) {
        const float x = m_x[i], y = m_y[i];
        const bool leaving = (y < m_minY[i]) | (y > m_maxY[i]) | (x < m_minX[i]) | (x > m_maxX[i]);
        m_leaving[i] = leaving;
        staying |= !leaving;
        m_newX[i] = x + dt * m_speed[i] * m_dirX[i];
        m_newY[i] = y + dt * m_speed[i] * m_dirY[i];
        m_newRotation[i] = m_rotation[i] + m_spinRate[i] * dt;
        m_newAge[i] = m_age[i] + dt;
        m_mayHit[i] = 0;
    }
    return staying != 0;
}

void BulletBatch::markReach(const TargetIndex::View& planes) {
    const size_t n = m_count;
    if (planes.count == 0) return;
    if (planes.count > kShortList) {
        for (size_t i = 0; i < n; ++i) m_mayHit[i] = !m_leaving[i];
        return;
    }
    // The reach as CBullet's own test draws it from the new position, bound by bound.
    for (size_t g = 0; g < planes.count; ++g) {
        const BulletMath::Extent gate = planes.gates[g];
        for (size_t i = 0; i < n; ++i) {
            const float r = m_radius[i];
            const float minX = m_newX[i] - r, minY = m_newY[i] - r;
            const float maxX = minX + 2 * r, maxY = minY + 2 * r;
            const bool meets = !((gate.maxX < minX) | (maxX < gate.minX) | (gate.maxY < minY) | (maxY < gate.minY));
            m_mayHit[i] |= meets & !m_leaving[i];
        }
    }
    for (size_t i = 0; i < n; ++i) m_mayHit[i] |= m_cornerPlaced[i] & !m_leaving[i];
}

void BulletBatch::writeBack(size_t i) const {
    CBullet& bullet = *m_bullets[i];
    if (m_leaving[i]) bullet.m_nState = CBullet::kRemoving;  // still moves this frame, and tests nothing
    bullet.setPosition({m_newX[i], m_newY[i]});
    if (m_spinRate[i] != 0.0f) bullet.setRotation(m_newRotation[i]);
    bullet.m_fAge = m_newAge[i];
}
