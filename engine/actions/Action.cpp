/*
 * Binds and unbinds the target; each start also raises the generation count.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_done = false;
    ++m_generation;
}

void Action::update(float) {}

void Action::stop() { m_target = nullptr; }

} // namespace engine
