/*
 * Applies update(1) once per start; further steps just return dt.
 */
#include "engine/actions/ActionInstant.h"

namespace engine {

float ActionInstant::step(float dt) {
    if (m_done) return dt;
    m_done = true;
    update(1.0f);
    return dt;
}

} // namespace engine
