#include "platform/controls/LifecycleTracker.h"

namespace platform {

LifecycleTracker::Change LifecycleTracker::setMinimized(bool minimized) {
    m_minimized = minimized;
    return update();
}

LifecycleTracker::Change LifecycleTracker::setFocused(bool focused) {
    m_focused = focused;
    return update();
}

LifecycleTracker::Change LifecycleTracker::update() {
    const bool background = m_minimized || (!m_focused && !m_keepRunning);
    if (background == m_background) return Change::None;
    m_background = background;
    return background ? Change::EnterBackground : Change::EnterForeground;
}

} // namespace platform
