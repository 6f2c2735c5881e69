#include "game/projectiles/BulletStore.h"

#include <algorithm>

#include "game/battle/BattleTypes.h"
#include "game/projectiles/CBullet.h"

namespace {
// Past this many planes every staying bullet takes the full test, as its own update would.
constexpr size_t kShortList = 8;
// Holes are closed once they are this many and a quarter of all entries.
constexpr size_t kMinHolesToCompact = 64;
constexpr size_t kHoleShare = 4;
} // namespace

BulletStore::~BulletStore() {
    for (uint32_t i = 0; i < m_bullets.size(); ++i)
        if (m_bullets[i]) leave(*m_bullets[i]);
}

bool BulletStore::admits(const CBullet& bullet) {
    return bullet.m_bFliesStraight && bullet.getTag() == BattleTag::kEnemyBullet;
}

void BulletStore::enter(CBullet& bullet) {
    // A node watched by someone else keeps that watch and takes its own update.
    if (bullet.getChangeWatch() || bullet.m_pStore) return;
    const Watch* before = m_watch.data();
    const auto i = static_cast<uint32_t>(m_bullets.size());
    m_bullets.push_back(&bullet);
    m_watch.push_back(Watch{true});  // read before the first step
    m_ready.push_back(0);
    for (auto* column : {&m_x, &m_y, &m_speed, &m_dirX, &m_dirY, &m_rotation, &m_spinRate, &m_age, &m_radius, &m_minX,
                         &m_maxX, &m_minY, &m_maxY})
        column->push_back(0.0f);
    bullet.m_pStore = this;
    bullet.m_nStoreIndex = i;
    if (m_watch.data() != before)
        watchAll();
    else
        bullet.setChangeWatch(&m_watch[i].changed);
}

void BulletStore::leave(CBullet& bullet) {
    const uint32_t i = bullet.m_nStoreIndex;
    if (bullet.m_pStore != this || i >= m_bullets.size() || m_bullets[i] != &bullet) return;
    if (m_ready[i]) bullet.m_fAge = m_age[i];
    if (bullet.getChangeWatch() == &m_watch[i].changed) bullet.setChangeWatch(nullptr);
    m_bullets[i] = nullptr;
    m_ready[i] = 0;
    ++m_holes;
    bullet.m_pStore = nullptr;
    bullet.m_nStoreIndex = kNone;
}

void BulletStore::release(uint32_t i) {
    if (m_ready[i]) m_bullets[i]->m_fAge = m_age[i];
    m_ready[i] = 0;
    m_watch[i].changed = true;
}

bool BulletStore::load(uint32_t i) {
    CBullet& bullet = *m_bullets[i];
    if (m_ready[i]) bullet.m_fAge = m_age[i];
    m_watch[i].changed = false;
    // One placed by its corner is left to its own update: its reach is drawn otherwise.
    // A node whose watch another took could change unseen: it is left to its own update.
    const bool ready = ownsWatch(bullet, i) && bullet.m_nState == CBullet::kFlying && bullet.m_bFliesStraight && bullet.m_nTargetTag == 0 &&
                       bullet.getTag() == BattleTag::kEnemyBullet && bullet.getParent() &&
                       !bullet.isIgnoreAnchorPointForPosition();
    m_ready[i] = ready;
    if (!ready) return false;
    const CBullet::Reach& shape = bullet.shape();
    const engine::Vec2 p = bullet.getPosition();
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
    return true;
}

uint32_t BulletStore::find(const CBullet& bullet, uint64_t frame) {
    if (frame != m_frame) {
        m_frame = frame;
        m_cursor = 0;
        if (m_holes >= kMinHolesToCompact && m_holes * kHoleShare >= m_bullets.size()) compact();
    }
    const size_t n = m_bullets.size();
    while (m_cursor < n && !m_bullets[m_cursor]) ++m_cursor;
    if (m_cursor < n && m_bullets[m_cursor] == &bullet) return m_cursor++;
    // Out of the order of arrival: the bullet knows its entry.
    if (bullet.m_pStore != this) return kNone;
    const uint32_t i = bullet.m_nStoreIndex;
    if (i >= m_cursor) m_cursor = i + 1;
    return i;
}

uint32_t BulletStore::readyEntryFound(const CBullet& bullet, uint64_t frame) {
    const uint32_t i = find(bullet, frame);
    if (i == kNone) return kNone;
    if (m_watch[i].changed || !ownsWatch(bullet, i)) return load(i) ? i : kNone;
    return m_ready[i] ? i : kNone;
}

// Branch-free loops over plain columns whose arguments do not overlap, so the compiler takes
// several bullets at a time. Each value is worked out as the bullet's own update works it out,
// the same operations in the same order.
namespace {

// Is each bullet beyond its screen? Returns whether any stays.
bool findLeavers(size_t n, const float* __restrict x, const float* __restrict y, const float* __restrict minX,
                 const float* __restrict maxX, const float* __restrict minY, const float* __restrict maxY,
                 int32_t* __restrict leaving) {
    int32_t staying = 0;
    for (size_t j = 0; j < n; ++j) {
        const int32_t out = int32_t(y[j] < minY[j]) | int32_t(y[j] > maxY[j]) | int32_t(x[j] < minX[j]) |
                            int32_t(x[j] > maxX[j]);
        leaving[j] = out;
        staying |= out ^ 1;
    }
    return staying != 0;
}

// One coordinate flown on: the step dt * speed first, then scaled by the direction component.
void flyOn(size_t n, float dt, const float* __restrict at, const float* __restrict speed,
           const float* __restrict direction, float* __restrict to) {
    for (size_t j = 0; j < n; ++j) to[j] = at[j] + dt * speed[j] * direction[j];
}

void spinOn(size_t n, float dt, const float* __restrict rotation, const float* __restrict spinRate,
            float* __restrict to) {
    for (size_t j = 0; j < n; ++j) to[j] = rotation[j] + spinRate[j] * dt;
}

// Does each staying bullet's reach about its new position meet `gate`? Bound by bound, as the
// bullet's own test draws it.
void meetGate(size_t n, BulletMath::Extent gate, const float* __restrict radius, const float* __restrict x,
              const float* __restrict y, const int32_t* __restrict leaving, int32_t* __restrict mayHit) {
    for (size_t j = 0; j < n; ++j) {
        const float r = radius[j];
        const float minX = x[j] - r, minY = y[j] - r;
        const float maxX = minX + 2 * r, maxY = minY + 2 * r;
        const int32_t misses = int32_t(gate.maxX < minX) | int32_t(maxX < gate.minX) | int32_t(gate.maxY < minY) |
                               int32_t(maxY < gate.minY);
        mayHit[j] |= (misses ^ 1) & (leaving[j] ^ 1);
    }
}

} // namespace

bool BulletStore::advance(Pass& pass, float dt) const {
    const size_t n = pass.count, at = pass.first;
    const bool staying = findLeavers(n, &m_x[at], &m_y[at], &m_minX[at], &m_maxX[at], &m_minY[at], &m_maxY[at],
                                     pass.leaving.data());
    flyOn(n, dt, &m_x[at], &m_speed[at], &m_dirX[at], pass.x.data());
    flyOn(n, dt, &m_y[at], &m_speed[at], &m_dirY[at], pass.y.data());
    spinOn(n, dt, &m_rotation[at], &m_spinRate[at], pass.rotation.data());
    std::fill_n(pass.mayHit.begin(), n, 0);
    return staying;
}

void BulletStore::markReach(Pass& pass, const BulletMath::Extent* gates, size_t count) const {
    const size_t n = pass.count, at = pass.first;
    if (count == 0) return;
    if (count > kShortList) {  // the full test decides
        for (size_t j = 0; j < n; ++j) pass.mayHit[j] = pass.leaving[j] ^ 1;
        return;
    }
    for (size_t g = 0; g < count; ++g)
        meetGate(n, gates[g], &m_radius[at], pass.x.data(), pass.y.data(), pass.leaving.data(), pass.mayHit.data());
}

size_t BulletStore::commitUntilHit(const Pass& pass, size_t from, float dt) {
    // Local copies: the nodes' stores below may alias anything, these registers nothing.
    CBullet* const* bullets = m_bullets.data() + pass.first;
    Watch* watch = m_watch.data() + pass.first;
    float* x = m_x.data() + pass.first;
    float* y = m_y.data() + pass.first;
    float* rotation = m_rotation.data() + pass.first;
    const float* spinRate = m_spinRate.data() + pass.first;
    float* age = m_age.data() + pass.first;
    const size_t n = pass.count;
    for (size_t j = from; j < n; ++j) {
        if (!pass.member[j]) continue;
        if (pass.mayHit[j]) return j;
        CBullet& bullet = *bullets[j];
        const bool leaving = pass.leaving[j] != 0;
        if (leaving) bullet.m_nState = CBullet::kRemoving;  // still moves this frame, and tests nothing
        bullet.setPositionByWatcher({pass.x[j], pass.y[j]});
        x[j] = pass.x[j];
        y[j] = pass.y[j];
        if (spinRate[j] != 0.0f) {
            rotation[j] = pass.rotation[j];
            bullet.setRotationByWatcher(pass.rotation[j]);
        }
        age[j] += dt;
        watch[j].changed = false;  // anything noted since the member was fetched is overwritten
        if (leaving) release(pass.first + uint32_t(j));
    }
    return n;
}

void BulletStore::watchAll() {
    for (uint32_t i = 0; i < m_bullets.size(); ++i)
        if (m_bullets[i]) m_bullets[i]->setChangeWatch(&m_watch[i].changed);
}

void BulletStore::compact() {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_bullets.size(); ++i) {
        if (!m_bullets[i]) continue;
        if (kept != i) {
            m_bullets[kept] = m_bullets[i];
            m_watch[kept] = m_watch[i];
            m_ready[kept] = m_ready[i];
            for (auto* column : {&m_x, &m_y, &m_speed, &m_dirX, &m_dirY, &m_rotation, &m_spinRate, &m_age, &m_radius,
                                 &m_minX, &m_maxX, &m_minY, &m_maxY})
                (*column)[kept] = (*column)[i];
            m_bullets[kept]->m_nStoreIndex = kept;
        }
        ++kept;
    }
    m_bullets.resize(kept);
    m_watch.resize(kept);
    m_ready.resize(kept);
    for (auto* column : {&m_x, &m_y, &m_speed, &m_dirX, &m_dirY, &m_rotation, &m_spinRate, &m_age, &m_radius, &m_minX,
                         &m_maxX, &m_minY, &m_maxY})
        column->resize(kept);
    m_holes = 0;
    watchAll();
}
