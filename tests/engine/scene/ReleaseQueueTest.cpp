/*
 * Checks how a ReleaseQueue puts off the destruction of objects by keeping a reference to each and
 * dropping those references in shares. Tracked objects write their numbers to a vector as they
 * die, so the tests can read off how many went and in what order. The earlier tests drive a queue
 * of their own by hand; the last one uses the Director's queue, emptied by stepping frames and by
 * a reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/ReleaseQueue.h"
#include "engine/scene/WorldFixture.h"

namespace engine {
namespace {

// Notes its number in `gone` when destroyed; may hold a further object from its destructor.
class Tracked : public Ref {
public:
    Tracked(int number, std::vector<int>& gone, ReleaseQueue* queue = nullptr, Ref* heldOnDeath = nullptr)
        : m_number(number), m_gone(gone), m_queue(queue), m_heldOnDeath(heldOnDeath) {}
    ~Tracked() override {
        m_gone.push_back(m_number);
        // The queue takes its own reference here, while the member still has one; the member lets
        // go only after this body ends.
        if (m_queue && m_heldOnDeath) m_queue->hold(m_heldOnDeath.get());
    }

private:
    int m_number;
    // Must outlive the object, whose destructor writes to it, so a test has to empty its queue
    // before this vector goes.
    std::vector<int>& m_gone;
    ReleaseQueue* m_queue;
    RefPtr<Ref> m_heldOnDeath;
};

// Holds `count` objects numbered from 0 whose only reference is the queue's.
void holdMany(ReleaseQueue& queue, int count, std::vector<int>& gone) {
    // The temporary pointer dies at the end of the statement, after hold() has added the queue's
    // reference.
    for (int i = 0; i < count; ++i) queue.hold(makeRef<Tracked>(i, gone).get());
}

TEST(ReleaseQueueTest, AFewHeldObjectsAllGoAtTheNextShareOldestFirst) {
    ReleaseQueue queue;
    std::vector<int> gone;
    holdMany(queue, 5, gone);
    EXPECT_TRUE(gone.empty()) << "held objects live until a share is let go of";
    EXPECT_EQ(queue.waiting(), 5u);
    queue.releaseShare();
    EXPECT_EQ(gone, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(queue.waiting(), 0u);
}

TEST(ReleaseQueueTest, ACrowdGoesAShareAStepAndIsGoneWithinAFewDozenSteps) {
    ReleaseQueue queue;
    std::vector<int> gone;
    holdMany(queue, 8000, gone);
    queue.releaseShare();
    EXPECT_EQ(gone.size(), 1000u) << "an eighth of what waits";
    for (size_t i = 0; i < gone.size(); ++i) ASSERT_EQ(gone[i], int(i));
    int steps = 1;
    size_t before = queue.waiting();
    while (queue.waiting() > 0) {
        queue.releaseShare();
        ++steps;
        const size_t let = before - queue.waiting();
        EXPECT_LE(let, std::max<size_t>(ReleaseQueue::kLeastPerStep, (before + 7) / 8));
        before = queue.waiting();
    }
    EXPECT_EQ(gone.size(), 8000u);
    EXPECT_LE(steps, 24);
}

TEST(ReleaseQueueTest, AnObjectHeldElsewhereOutlivesItsRelease) {
    ReleaseQueue queue;
    std::vector<int> gone;
    auto kept = makeRef<Tracked>(7, gone);
    queue.hold(kept.get());
    queue.hold(nullptr);
    EXPECT_EQ(queue.waiting(), 1u) << "nothing to hold in a null";
    queue.releaseShare();
    EXPECT_TRUE(gone.empty());
    EXPECT_EQ(kept->referenceCount(), 1);
}

TEST(ReleaseQueueTest, WhatADestructorHoldsWaitsForALaterShare) {
    ReleaseQueue queue;
    std::vector<int> gone;
    // 256 fill the list to its capacity, so it grows while their destructors hold more.
    for (int i = 0; i < 256; ++i) {
        auto inner = makeRef<Tracked>(1000 + i, gone);
        // After this pass the outer object's member is all that keeps the inner one alive.
        queue.hold(makeRef<Tracked>(i, gone, &queue, inner.get()).get());
    }
    queue.releaseShare();
    // An eighth of 256 would be 32, so here the least share per step decides and all go at once.
    EXPECT_EQ(gone.size(), 256u);
    for (int n : gone) EXPECT_LT(n, 1000) << "none of what was held during the share";
    EXPECT_EQ(queue.waiting(), 256u);
    queue.releaseAll();
    EXPECT_EQ(gone.size(), 512u);
    EXPECT_EQ(queue.waiting(), 0u);
}

class ReleaseQueueDirectorTest : public testing::WorldFixture {};

TEST_F(ReleaseQueueDirectorTest, EachStepLetsGoOfAShareAndAResetOfTheRest) {
    ReleaseQueue& queue = Director::shared().getReleaseQueue();
    std::vector<int> gone;
    holdMany(queue, 4000, gone);
    testing::stepFrames(1);
    EXPECT_EQ(gone.size(), 500u);
    Director::shared().pause();
    testing::stepFrames(1);
    // 3500 were left, and 3500 / 8 = 437.5 is rounded up to 438.
    EXPECT_EQ(gone.size(), 500u + 438u) << "a paused world still lets go of memory";
    Director::shared().resume();
    Director::shared().reset();
    // The reset drops the remaining 3062 in one go.
    EXPECT_EQ(gone.size(), 4000u);
    EXPECT_EQ(queue.waiting(), 0u);
}

} // namespace
} // namespace engine
