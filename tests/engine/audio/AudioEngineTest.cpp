/*
 * Drives the shared audio engine and checks what reaches the backend behind it. Play, pause and
 * volume calls go through the engine to a backend that records them, so the tests read its call
 * list and current state and need no sound device. A backend of the test's own can take its place,
 * and a null one brings the recorder back. The last test uses the recorder alone to check that its
 * call list stays bounded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

using namespace engine;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    // Setting null installs a new recording backend with an empty call list, so calls made by one
    // test are not seen by the next.
    void SetUp() override { audio.setBackend(nullptr); }
    void TearDown() override { audio.setBackend(nullptr); }
    AudioEngine& audio = AudioEngine::shared();
};

TEST_F(AudioEngineTest, ForwardsAndRecordsEveryCall) {
    // The engine owns the recorder, so this pointer is good only until the backend is changed.
    RecordingAudioBackend* rec = audio.recording();
    ASSERT_NE(rec, nullptr);
    audio.preloadBackgroundMusic("sounds/MainUI.ogg");
    audio.preloadEffect("sounds/Click_01.ogg");
    audio.playBackgroundMusic("sounds/Level01.ogg", true);
    EXPECT_EQ(rec->currentMusic, "sounds/Level01.ogg");
    EXPECT_TRUE(rec->musicLooping);
    audio.pauseBackgroundMusic();
    EXPECT_TRUE(rec->musicPaused);
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(rec->musicPaused);
    unsigned first = audio.playEffect("sounds/Fire01.ogg");
    // The last argument is the one the recorder keeps as the call's value, 0.5 here. The shorter
    // call above is recorded with 1.0.
    unsigned second = audio.playEffect("sounds/Item01.ogg", false, 1.0f, 0.0f, 0.5f);
    EXPECT_NE(first, second);
    audio.playBackgroundMusic("sounds/Warning.ogg", false);
    EXPECT_EQ(rec->currentMusic, "sounds/Warning.ogg");
    EXPECT_FALSE(rec->musicLooping);
    audio.stopBackgroundMusic();
    EXPECT_EQ(rec->currentMusic, "");

    struct Expected { const char* op; const char* path; bool loop; float value; };
    const Expected expected[] = {
        {"preloadMusic", "sounds/MainUI.ogg", false, 0}, {"preloadEffect", "sounds/Click_01.ogg", false, 0},
        {"playMusic", "sounds/Level01.ogg", true, 0},    {"pauseMusic", "", false, 0},
        {"resumeMusic", "", false, 0},                   {"playEffect", "sounds/Fire01.ogg", false, 1.0f},
        {"playEffect", "sounds/Item01.ogg", false, 0.5f}, {"playMusic", "sounds/Warning.ogg", false, 0},
        {"stopMusic", "", false, 0},
    };
    // Both lists must have the same length before the loop indexes them together.
    ASSERT_EQ(rec->calls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(rec->calls[i].op, expected[i].op) << i;
        EXPECT_EQ(rec->calls[i].path, expected[i].path) << i;
        EXPECT_EQ(rec->calls[i].loop, expected[i].loop) << i;
        EXPECT_EQ(rec->calls[i].value, expected[i].value) << i;
    }
}

TEST_F(AudioEngineTest, VolumesClampToZeroOne) {
    struct Case { float in, out; };
    // Values below 0 become 0 and values above 1 become 1. NaN needs its own case because every
    // ordered comparison with it is false, so a clamp has to be written to turn it into 0.
    for (Case c : {Case{0.3f, 0.3f}, Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}, Case{NAN, 0.0f}, Case{1.0f, 1.0f}}) {
        audio.setBackgroundMusicVolume(c.in);
        audio.setEffectsVolume(c.in);
        EXPECT_EQ(audio.backgroundMusicVolume(), c.out) << c.in;
        EXPECT_EQ(audio.effectsVolume(), c.out) << c.in;
        EXPECT_EQ(audio.recording()->musicVolume, c.out) << c.in;
        EXPECT_EQ(audio.recording()->effectsVolume, c.out) << c.in;
        // The last recorded call is the effects volume. It holds the clamped number, so the
        // backend does not see the raw input.
        EXPECT_EQ(audio.recording()->calls.back().value, c.out) << c.in;
    }
}

TEST_F(AudioEngineTest, RecordingIsNullForAnotherBackend) {
    // A backend that is not a recorder and counts only music starts, enough to show that calls
    // reach it.
    struct Silent : AudioBackend {
        int plays = 0;
        void preloadMusic(const std::string&) override {}
        void playMusic(const std::string&, bool) override { ++plays; }
        void pauseMusic() override {}
        void resumeMusic() override {}
        void stopMusic() override {}
        void setMusicVolume(float) override {}
        void preloadEffect(const std::string&) override {}
        unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
        void setEffectsVolume(float) override {}
    };
    auto owned = std::make_unique<Silent>();
    // The raw pointer is taken before ownership moves to the engine. It may be used until the
    // backend is replaced below, and not after.
    Silent* silent = owned.get();
    audio.setBackend(std::move(owned));
    EXPECT_EQ(audio.recording(), nullptr);
    EXPECT_EQ(&audio.backend(), silent);
    audio.playBackgroundMusic("sounds/MainUI.ogg", true);
    EXPECT_EQ(silent->plays, 1);
    audio.setBackend(nullptr);
    // The null backend set above brought back a recorder, and its empty list shows that it is a
    // new one.
    ASSERT_NE(audio.recording(), nullptr);
    EXPECT_TRUE(audio.recording()->calls.empty());
}

} // namespace

TEST(RecordingAudioBackend, KeepsOnlyTheRecentPastOfALongRun) {
    engine::RecordingAudioBackend audio;
    const size_t cap = engine::RecordingAudioBackend::kMaxRecordedCalls;
    // Three times the limit, so old calls must have been dropped along the way.
    for (size_t i = 0; i < cap * 3; ++i) audio.playEffect("sounds/Fire01.ogg", false, 1, 0, 1);
    audio.stopMusic();
    EXPECT_LE(audio.calls.size(), cap);
    // The recorder may drop old calls in blocks, so the list can be shorter than the limit, but at
    // least half of it must remain.
    EXPECT_GE(audio.calls.size(), cap / 2);
    // The newest call survives, so what is dropped comes from the old end.
    EXPECT_EQ(audio.calls.back().op, "stopMusic");
}
