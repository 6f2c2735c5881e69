#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/WorldFixture.h"

namespace engine {
namespace {

using testing::stepFrames;

// A node updated as a member of a run; its hook runs first in its update.
class Member : public Node {
public:
    Member(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void step(float dt) {
        if (hook) hook(*this);
        log.push_back(name);
        times.push_back(dt);
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void(Member&)> hook;
    std::vector<float> times;
};

// Two run functions that bracket their runs in the members' log: "[" ... "]" and "{" ... "}".
template <char Open, char Close>
void bracketedRun(Scheduler::Run& run, float dt) {
    std::vector<std::string>* log = nullptr;
    while (Node* node = run.next()) {
        auto* member = static_cast<Member*>(node);
        if (!log) {
            log = &member->log;
            log->push_back(std::string(1, Open));
        }
        RefPtr<Member> keep(member);
        member->step(dt);
    }
    if (log) log->push_back(std::string(1, Close));
}
constexpr Scheduler::RunFunction kSquare = &bracketedRun<'[', ']'>;
constexpr Scheduler::RunFunction kCurly = &bracketedRun<'{', '}'>;

// Fetches every member ahead, then steps the first and goes back to the mark after it: the
// members after it are asked again, as that step left them.
void lookAheadRun(Scheduler::Run& run, float dt) {
    for (;;) {
        std::vector<Member*> ahead;
        std::vector<Scheduler::Run::Mark> marks;
        while (Node* node = run.next()) {
            ahead.push_back(static_cast<Member*>(node));
            marks.push_back(run.mark());
        }
        if (ahead.empty()) return;
        RefPtr<Member> keep(ahead.front());
        ahead.front()->step(dt);
        run.rewind(marks.front());
    }
}
constexpr Scheduler::RunFunction kLookAhead = &lookAheadRun;

class Plain : public Node {
public:
    Plain(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void update(float) override { m_log.push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class SchedulerRunTest : public testing::WorldFixture {
protected:
    RefPtr<Member> member(const std::string& name, Scheduler::RunFunction run = kSquare) {
        auto m = makeRef<Member>(name, log);
        scene->addChild(m);
        Member* self = m.get();
        scheduler().scheduleRun(run, [self](float dt) {
            self->log.push_back("alone");
            self->step(dt);
        }, self, "step");
        return m;
    }
    RefPtr<Plain> plain(const std::string& name) {
        auto p = makeRef<Plain>(name, log);
        scene->addChild(p);
        p->scheduleUpdate();
        return p;
    }
    static Scheduler& scheduler() { return Director::shared().getScheduler(); }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(SchedulerRunTest, RunsKeepTheOrderOfSchedulingAndEndAtEveryOtherEntry) {
    auto a1 = member("a1"), a2 = member("a2");
    auto p = plain("p");
    auto a3 = member("a3");
    auto b1 = member("b1", kCurly);
    auto a4 = member("a4"), a5 = member("a5");
    stepFrames(1);
    EXPECT_EQ(log, (Log{"[", "a1", "a2", "]", "p", "[", "a3", "]", "{", "b1", "}", "[", "a4", "a5", "]"}));
}

TEST_F(SchedulerRunTest, MembersThatLeaveOrPauseDuringARunAreSkippedAndNewOnesWait) {
    auto a1 = member("a1"), a2 = member("a2"), a3 = member("a3"), a4 = member("a4"), a5 = member("a5");
    RefPtr<Member> late;
    a1->hook = [&](Member&) {
        a2->removeFromParent();          // cleaned up: never again
        a3->pause();                     // held, not dropped
        a4->unscheduleAllCallbacks();    // its entry is gone, the node stays
        if (!late) late = member("late");  // made during the step: starts on the next
    };
    stepFrames(1);
    EXPECT_EQ(log, (Log{"[", "a1", "a5", "]"}));
    log.clear();
    a1->hook = nullptr;
    a3->resume();
    stepFrames(1);
    // The dead entries between them do not split the run; the late one joins at the end.
    EXPECT_EQ(log, (Log{"[", "a1", "a3", "a5", "late", "]"}));
}

TEST_F(SchedulerRunTest, ARewoundRunAsksAgainForTheMembersItFetchedAhead) {
    auto a1 = member("a1", kLookAhead), a2 = member("a2", kLookAhead), a3 = member("a3", kLookAhead);
    auto a4 = member("a4", kLookAhead);
    auto p = plain("p");
    auto a5 = member("a5", kLookAhead);
    a1->hook = [&](Member&) { a3->removeFromParent(); };
    a2->hook = [&](Member&) { a4->pause(); };
    stepFrames(1);
    // a3 and a4 had been fetched before a1 and a2 stepped; the rewind never goes past p.
    EXPECT_EQ(log, (Log{"a1", "a2", "p", "a5"}));
}

TEST_F(SchedulerRunTest, AnEntryThatMustCarryTimeOverIsUpdatedAlone) {
    auto a = member("a"), b = member("b");
    scheduler().update(0.1f);
    scheduler().update(-0.3f);  // ran back: nothing fires, the time is owed
    scheduler().update(0.5f);
    scheduler().update(0.25f);
    EXPECT_EQ(log, (Log{"[", "a", "b", "]", "alone", "a", "alone", "b", "alone", "a", "alone", "b"}));
    ASSERT_EQ(a->times.size(), 3u);
    EXPECT_FLOAT_EQ(a->times[1], 0.2f);
    EXPECT_FLOAT_EQ(a->times[2], 0.25f);
}

} // namespace
} // namespace engine
