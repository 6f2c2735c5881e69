#include <gtest/gtest.h>

#include "platform/controls/LifecycleTracker.h"

using platform::LifecycleTracker;
using Change = LifecycleTracker::Change;

namespace {
enum class Ev { Minimize, Restore, FocusLost, FocusGained };

std::vector<Change> play(bool keepRunning, std::initializer_list<Ev> events) {
    LifecycleTracker t(keepRunning);
    std::vector<Change> out;
    for (Ev e : events) {
        switch (e) {
        case Ev::Minimize: out.push_back(t.setMinimized(true)); break;
        case Ev::Restore: out.push_back(t.setMinimized(false)); break;
        case Ev::FocusLost: out.push_back(t.setFocused(false)); break;
        case Ev::FocusGained: out.push_back(t.setFocused(true)); break;
        }
    }
    return out;
}
} // namespace

TEST(LifecycleTracker, EachTransitionIsReportedOnce) {
    const Change B = Change::EnterBackground, F = Change::EnterForeground, N = Change::None;
    // Minimising also takes the focus away: still one transition each way.
    EXPECT_EQ(play(false, {Ev::FocusLost, Ev::Minimize, Ev::Restore, Ev::FocusGained}), (std::vector{B, N, N, F}));
    EXPECT_EQ(play(false, {Ev::Minimize, Ev::FocusLost, Ev::FocusGained, Ev::Restore}), (std::vector{B, N, N, F}));
    // With --keep-running only minimising counts.
    EXPECT_EQ(play(true, {Ev::FocusLost, Ev::Minimize, Ev::FocusGained, Ev::Restore}), (std::vector{N, B, N, F}));
    // Repeated events change nothing; a window never told about focus runs.
    EXPECT_EQ(play(false, {Ev::Restore, Ev::FocusGained, Ev::Minimize, Ev::Minimize}), (std::vector{N, N, B, N}));
}
