/*
 * Drives platform::JniHostBridge against a live Java VM and checks which static host methods are
 * reached, what gets logged, and that no Java exception outlives a call. The tests build a bridge
 * on the thread that is to count as the game's, fire host calls through it, and then compare two
 * records: the calls noted on the Java side, read with TestVm::takeCalls(), and the lines the
 * bridge passed to the fixture's log. Reading the Java record also empties it, so the order of
 * calls and reads matters.
 */
#ifdef TESSARO_HAS_JVM
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/host/JniHostBridge.h"
#include "platform/jni/TestVm.h"

namespace {

using jnitest::TestVm;
using Calls = std::vector<std::string>;

// A bridge over the test program's VM whose log lines are kept.
class JniHostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestVm::driver("reset");
        // Throws away whatever an earlier test left in the Java record, so the lists compared
        // below start empty.
        TestVm::takeCalls();
    }
    void TearDown() override {
        TestVm::driver("reset");
        TestVm::expectNoPendingException();
    }

    platform::JniHostBridge::Log keepLog() {
        // The lambda holds the fixture's address, so a bridge built with it must not outlive the
        // test body.
        return [this](const std::string& line) { log.push_back(line); };
    }

    std::vector<std::string> log;
};

struct HostCall {
    // A pointer to member of the base class, so one table can drive the bridge through its
    // HostBridge interface.
    void (HostBridge::*call)();
    const char* method;
};

constexpr HostCall kHostCalls[] = {
    {&HostBridge::showAdvertisment, "showAdvertisment"},
    {&HostBridge::moreGame, "moreGame"},
    {&HostBridge::exitGame, "exitGame"},
    {&HostBridge::showRewordAD, "showRewordAD"},
};

TEST_F(JniHostBridgeTest, EachCallReachesItsStaticHostMethodOnce) {
    platform::JniHostBridge bridge(TestVm::vm(), nullptr, keepLog());
    for (const HostCall& host : kHostCalls) {
        (bridge.*host.call)();
        // The record is emptied on each pass, so the list must hold this one name: a doubled call
        // would give two entries and fail here.
        EXPECT_EQ(TestVm::takeCalls(), Calls{host.method});
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(JniHostBridgeTest, AHostClassWithoutAMethodSkipsThatCallSilently) {
    jobject loader = TestVm::isolatedClassLoader(TESSARO_JAVA_HOST_WITHOUT_REWORD_AD_DIR);
    jclass olderHost = TestVm::hostClassOf(loader);
    ASSERT_NE(olderHost, nullptr);
    {
        // The inner block destroys the bridge before the loader's global reference is deleted
        // below.
        platform::JniHostBridge bridge(TestVm::vm(), loader, keepLog());
        for (const HostCall& host : kHostCalls) (bridge.*host.call)();
        TestVm::expectNoPendingException();
    }
    EXPECT_EQ(TestVm::takeCalls(olderHost), (Calls{"showAdvertisment", "moreGame", "exitGame"}));
    EXPECT_TRUE(TestVm::takeCalls().empty()) << "the class path's host is another class";
    EXPECT_TRUE(log.empty());
    // Both helpers return global references, which the VM keeps until the caller deletes them.
    TestVm::env()->DeleteGlobalRef(olderHost);
    TestVm::env()->DeleteGlobalRef(loader);
}

TEST_F(JniHostBridgeTest, WithoutAHostClassEveryCallIsSkippedSilently) {
    jobject loader = TestVm::isolatedClassLoader(TESSARO_JAVA_HOST_DIR "/no-such-folder");
    {
        platform::JniHostBridge bridge(TestVm::vm(), loader, keepLog());
        for (const HostCall& host : kHostCalls) (bridge.*host.call)();
        TestVm::expectNoPendingException();
    }
    // With no VM at all the bridge must still accept the calls and do nothing.
    platform::JniHostBridge noVm(nullptr, nullptr, keepLog());
    for (const HostCall& host : kHostCalls) (noVm.*host.call)();
    EXPECT_TRUE(TestVm::takeCalls().empty());
    EXPECT_TRUE(log.empty());
    TestVm::env()->DeleteGlobalRef(loader);
}

TEST_F(JniHostBridgeTest, AnExceptionOfAHostMethodIsClearedAndLoggedOnce) {
    platform::JniHostBridge bridge(TestVm::vm(), nullptr, keepLog());
    TestVm::driver("throwFrom", "moreGame");
    bridge.moreGame();
    TestVm::expectNoPendingException();
    bridge.moreGame();
    bridge.exitGame();  // the game carries on
    // Both moreGame calls are expected here although the log gets one line: the limit is on
    // logging, not on calling.
    EXPECT_EQ(TestVm::takeCalls(), (Calls{"moreGame", "moreGame", "exitGame"}));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("moreGame"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("IllegalStateException"), std::string::npos) << log[0];
}

TEST_F(JniHostBridgeTest, AnExceptionLeftPendingByOtherCodeIsClearedBeforeTheCall) {
    platform::JniHostBridge bridge(TestVm::vm(), nullptr, keepLog());
    JNIEnv* env = TestVm::env();
    // The second pass leaves another exception pending, to show that clearing goes on after the
    // single log line has been used up.
    for (int i = 0; i < 2; ++i) {
        jclass runtimeError = env->FindClass("java/lang/RuntimeException");
        env->ThrowNew(runtimeError, "left over");
        // Deleting a local reference is one of the few JNI calls permitted while an exception is
        // pending.
        env->DeleteLocalRef(runtimeError);
        bridge.exitGame();
        TestVm::expectNoPendingException();
    }
    EXPECT_EQ(TestVm::takeCalls(), (Calls{"exitGame", "exitGame"}));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("left over"), std::string::npos) << log[0];
}

TEST_F(JniHostBridgeTest, CallsFromAThreadOtherThanTheGamesAreDroppedAndLoggedOnce) {
    platform::JniHostBridge bridge(TestVm::vm(), nullptr, keepLog());
    std::thread other([&] {
        bridge.showRewordAD();
        bridge.moreGame();
    });
    // The join comes before the log is read, since the vector has no lock of its own.
    other.join();
    EXPECT_TRUE(TestVm::takeCalls().empty());
    EXPECT_EQ(log.size(), 1u);
    bridge.moreGame();
    EXPECT_EQ(TestVm::takeCalls(), Calls{"moreGame"});
}

TEST_F(JniHostBridgeTest, AGameThreadTheVmHasNotSeenIsAttachedForItsCalls) {
    std::thread game([&] {
        JNIEnv* env = nullptr;
        ASSERT_EQ(TestVm::vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_EDETACHED);
        // Built on this new thread, so this is the thread whose calls the bridge must let through.
        platform::JniHostBridge bridge(TestVm::vm(), nullptr, keepLog());
        bridge.showAdvertisment();
        bridge.exitGame();
        EXPECT_EQ(TestVm::vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6), JNI_OK);
    });
    game.join();
    EXPECT_EQ(TestVm::takeCalls(), (Calls{"showAdvertisment", "exitGame"}));
    EXPECT_TRUE(log.empty());
}

} // namespace
#endif
