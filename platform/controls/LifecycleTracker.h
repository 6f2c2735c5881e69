#pragma once

namespace platform {

// Decides when the game is "in the background" as a phone app would be: while the window is
// minimised (or the page's tab hidden), or while it lacks focus unless --keep-running. Reports
// each change once, so the application hears one enter-background per enter-foreground.
class LifecycleTracker {
public:
    enum class Change { None, EnterBackground, EnterForeground };

    explicit LifecycleTracker(bool keepRunning) : m_keepRunning(keepRunning) {}

    Change setMinimized(bool minimized);
    Change setFocused(bool focused);
    bool inBackground() const { return m_background; }

private:
    Change update();

    bool m_keepRunning;
    bool m_minimized = false;
    bool m_focused = true;  // a window that never hears about focus (no window manager) runs
    bool m_background = false;
};

} // namespace platform
