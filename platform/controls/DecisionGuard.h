#pragma once
#include <limits>
#include <unordered_map>

namespace platform {

// Keeps a dialog that the battle opens (a revive or item offer, the results) from taking a
// decision the player did not mean. For kSettleSeconds after it opens it takes no press at
// all, and after that only a press from an input left alone for kSettleSeconds before it, so a
// bomb button held or hammered while the plane went down never answers it. Half a second is
// longer than a reaction to the dialog plus one beat of hammering (five to eight presses a
// second), and short enough that a deliberate answer does not feel ignored. Time is counted in
// logic steps, which also run while the battle is paused under the dialog.
class DecisionGuard {
public:
    static constexpr double kSettleSeconds = 0.5;

    void advance(double dt) { m_now += dt; }
    // A new dialog is in front; `guarded` when the battle opened it.
    void opened(bool guarded);
    // An input (a key or a pad button) went down, up, or repeated.
    void used(int input);
    // May a press of `input` decide now? Asked before the press itself counts as use.
    bool accepts(int input) const;

private:
    static constexpr double kLongAgo = -std::numeric_limits<double>::infinity();

    double m_now = 0.0;
    double m_openedAt = kLongAgo;
    bool m_guarded = false;
    std::unordered_map<int, double> m_lastUse;
};

} // namespace platform
