#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "platform/sim/WorkerPool.h"

namespace {

using platform::sim::WorkerPool;

// The answer names the job and the process that ran it.
std::string answer(int job) { return std::to_string(job * job) + " " + std::to_string(::getpid()); }

std::string figure(const std::string& line) { return line.substr(0, line.find(' ')); }

TEST(WorkerPoolTest, AnswersComeBackByJobWhateverTheNumberOfWorkers) {
    constexpr int kJobs = 23;
    for (int workers : {1, 2, 5, 40}) {
        std::vector<std::string> answers;
        std::string error;
        int lastDone = 0;
        bool countedUp = true;
        auto progress = [&](int done, int total) {
            countedUp = countedUp && done == lastDone + 1 && total == kJobs;
            lastDone = done;
        };
        ASSERT_TRUE(WorkerPool::run(workers, kJobs, answer, progress, answers, error)) << error;
        ASSERT_EQ(answers.size(), static_cast<size_t>(kJobs));
        std::set<std::string> processes;
        for (int job = 0; job < kJobs; ++job) {
            EXPECT_EQ(figure(answers[static_cast<size_t>(job)]), std::to_string(job * job)) << workers << " workers";
            processes.insert(answers[static_cast<size_t>(job)].substr(answers[static_cast<size_t>(job)].find(' ') + 1));
        }
        EXPECT_TRUE(countedUp) << "one progress call per answer, counting up";
        EXPECT_EQ(lastDone, kJobs);
        if (workers == 1) {
            EXPECT_EQ(processes, std::set<std::string>{std::to_string(::getpid())}) << "one worker: this process";
        } else {
            EXPECT_EQ(processes.count(std::to_string(::getpid())), 0u) << "jobs run in the workers";
            EXPECT_GT(processes.size(), 1u) << workers << " workers";
            EXPECT_LE(processes.size(), static_cast<size_t>(workers));
        }
    }
}

TEST(WorkerPoolTest, AnAnswerStaysOneLine) {
    std::vector<std::string> answers;
    std::string error;
    auto twoLines = [](int job) { return "job\n" + std::to_string(job); };
    for (int workers : {1, 3}) {
        ASSERT_TRUE(WorkerPool::run(workers, 4, twoLines, {}, answers, error)) << error;
        EXPECT_EQ(answers[2], "job 2") << workers << " workers";
    }
}

TEST(WorkerPoolTest, AWorkerThatDiesFailsTheRunAndNamesItsJob) {
    std::vector<std::string> answers;
    std::string error;
    auto dying = [](int job) {
        if (job == 6) ::_exit(3);
        return std::to_string(job);
    };
    EXPECT_FALSE(WorkerPool::run(3, 12, dying, {}, answers, error));
    EXPECT_NE(error.find("job 6"), std::string::npos) << error;
}

TEST(WorkerPoolTest, NoJobsAnswerNothing) {
    std::vector<std::string> answers{"left over"};
    std::string error;
    EXPECT_TRUE(WorkerPool::run(4, 0, answer, {}, answers, error));
    EXPECT_TRUE(answers.empty());
}

} // namespace
