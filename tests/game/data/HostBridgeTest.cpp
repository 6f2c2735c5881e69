#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/scene/Director.h"
#include "game/data/CGlobalData.h"
#include "game/services/HostBridge.h"

namespace {

class CountingBridge : public HostBridge {
public:
    explicit CountingBridge(std::vector<const char*>& calls) : m_calls(calls) {}
    void showAdvertisment() override { m_calls.push_back("showAdvertisment"); }
    void moreGame() override { m_calls.push_back("moreGame"); }
    void exitGame() override { m_calls.push_back("exitGame"); }
    void showRewordAD() override { m_calls.push_back("showRewordAD"); }

private:
    std::vector<const char*>& m_calls;
};

class HostBridgeTest : public ::testing::Test {
protected:
    // This thread plays the game's, as a runtime's set-up makes its own thread.
    void SetUp() override { engine::Director::shared().claimMainThread(); }
    void TearDown() override {
        HostBridge::install(nullptr);
        HostBridge::setRewordADClosedHandler({});
        CGlobalData::isRewordADOK = false;
    }
};

TEST_F(HostBridgeTest, CallsGoToTheInstalledBridgeAndAreSkippedWithoutOne) {
    std::vector<const char*> calls;
    HostBridge::get().showAdvertisment(); // the default bridge skips silently
    HostBridge::install(std::make_unique<CountingBridge>(calls));
    HostBridge::get().showAdvertisment();
    HostBridge::get().moreGame();
    HostBridge::get().exitGame();
    HostBridge::get().showRewordAD();
    EXPECT_EQ(calls, (std::vector<const char*>{"showAdvertisment", "moreGame", "exitGame", "showRewordAD"}));
    HostBridge::install(nullptr);
    HostBridge::get().exitGame();
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(HostBridgeTest, ReadyReportSetsTheFlag) {
    EXPECT_FALSE(CGlobalData::isRewordADOK);
    Java_com_zorvik_vantor_Tessaro_tellRewordADOK(nullptr, nullptr);
    EXPECT_TRUE(CGlobalData::isRewordADOK);
}

TEST_F(HostBridgeTest, OnlyResultOneIsAWatchedVideo) {
    std::vector<bool> answers;
    Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, 1); // no handler: dropped
    HostBridge::setRewordADClosedHandler([&](bool rewarded) { answers.push_back(rewarded); });
    for (int result : {1, 0, 2, -1, 1}) Java_com_zorvik_vantor_Tessaro_closeRewordAD(nullptr, nullptr, result);
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false, true}));
}

TEST_F(HostBridgeTest, HandlerMayReplaceItselfWhileAnswering) {
    int first = 0, second = 0;
    HostBridge::setRewordADClosedHandler([&](bool) {
        ++first;
        HostBridge::setRewordADClosedHandler([&](bool) { ++second; });
    });
    CloseRewordAD(true);
    CloseRewordAD(true);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

} // namespace

namespace {

// In a process of its own where nothing has stepped or set up the engine yet, a host answer
// arrives on the host's thread: it waits for the game's first frame instead of acting at once.
void answerBeforeTheFirstFrame() {
    std::thread host([] { Java_com_zorvik_vantor_Tessaro_tellRewordADOK(nullptr, nullptr); });
    host.join();
    const bool early = CGlobalData::isRewordADOK;
    engine::Director::shared().step(1.0f / 60.0f);
    const bool delivered = CGlobalData::isRewordADOK;
    std::fprintf(stderr, "acted before the first frame: %d, delivered by it: %d\n", early, delivered);
    std::exit(!early && delivered ? 0 : 1);
}

TEST(HostBridgeFirstFrameTest, AnAnswerBeforeTheFirstFrameWaitsForIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no director yet
    EXPECT_EXIT(answerBeforeTheFirstFrame(), ::testing::ExitedWithCode(0), "delivered by it: 1");
}

} // namespace
