#pragma once
#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Shifts the target's colour by signed amounts per channel (clamped to 0..255).
class TintBy : public ActionInterval {
public:
    static RefPtr<TintBy> create(float duration, int16_t dr, int16_t dg, int16_t db);
    TintBy(float duration, int16_t dr, int16_t dg, int16_t db)
        : ActionInterval(duration), m_dr(dr), m_dg(dg), m_db(db) {}

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    int16_t m_dr, m_dg, m_db;
    Color3B m_start;
};

} // namespace engine
