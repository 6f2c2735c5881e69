/*
 * Checks the Music functions by the calls they leave in a recording audio backend, so no sound is
 * needed. Each test starts with a fresh recorder, triggers cues or controls, and then reads either
 * the call log or the recorder's resulting state. Music streams and short effects are kept apart
 * throughout: they have separate operations, separate preloads and separate volumes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "game/services/Music.h"

namespace {

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Passing null makes the engine fall back to a recording backend, which recording() then
        // returns. The ASSERT matters here because a fatal failure in SetUp keeps the test body
        // from running with a null pointer.
        engine::AudioEngine::shared().setBackend(nullptr);
        rec = engine::AudioEngine::shared().recording();
        ASSERT_NE(rec, nullptr);
    }
    // The log must not be empty, as back() on an empty vector is undefined.
    const engine::RecordingAudioBackend::Call& last() const { return rec->calls.back(); }

    engine::RecordingAudioBackend* rec = nullptr;
};

TEST_F(MusicTest, EveryCuePlaysItsFile) {
    struct Cue {
        void (*play)();
        const char* op;
        const char* file;
        bool loop;
    };
    // The warning is the odd one out: despite its name it goes through playMusic, unlooped, and so
    // takes the place of the running track.
    const Cue cues[] = {
        {Music::playMainUIBgMusic, "playMusic", "sounds/MainUI.ogg", true},
        {Music::playLevel_1_BgMusic, "playMusic", "sounds/Level01.ogg", true},
        {Music::playBoss_1_BgMusic, "playMusic", "sounds/Boss01.ogg", true},
        {Music::playWarnEffect, "playMusic", "sounds/Warning.ogg", false},
        {Music::playClickEffect, "playEffect", "sounds/Click_01.ogg", false},
        {Music::playItemEffect, "playEffect", "sounds/Item01.ogg", false},
        {Music::playFireEffect, "playEffect", "sounds/Fire01.ogg", false},
        {Music::playExplode1Effect, "playEffect", "sounds/Explode01.ogg", false},
        {Music::playExplode2Effect, "playEffect", "sounds/Explode02.ogg", false},
        {Music::playExplode3Effect, "playEffect", "sounds/N_Explode03.ogg", false},
    };
    for (const Cue& cue : cues) {
        cue.play();
        ASSERT_FALSE(rec->calls.empty());
        EXPECT_EQ(last().op, cue.op) << cue.file;
        EXPECT_EQ(last().path, cue.file);
        EXPECT_EQ(last().loop, cue.loop) << cue.file;
        if (std::string(cue.op) == "playEffect") {
            EXPECT_FLOAT_EQ(last().value, 1.0f) << "gain 1: " << cue.file;
        }
    }
    // Ten cues must leave ten calls, so a cue that triggered a second sound would show up here.
    EXPECT_EQ(rec->calls.size(), std::size(cues));
}

TEST_F(MusicTest, WarningReplacesTheRunningMusicOnce) {
    Music::playBoss_1_BgMusic();
    Music::playWarnEffect();
    EXPECT_EQ(rec->currentMusic, "sounds/Warning.ogg");
    EXPECT_FALSE(rec->musicLooping);
}

// The whole log is compared, so order, duplicates and extra calls count as well as the names.
TEST_F(MusicTest, PreloadsMusicThenEffectsInOrder) {
    Music::preloadResouse();
    std::vector<std::string> got;
    for (const auto& c : rec->calls) got.push_back(c.op + " " + c.path);
    const std::vector<std::string> want = {
        "preloadMusic sounds/MainUI.ogg",     "preloadMusic sounds/Boss01.ogg",
        "preloadMusic sounds/Level01.ogg",    "preloadMusic sounds/Warning.ogg",
        "preloadEffect sounds/Click_01.ogg",  "preloadEffect sounds/Item01.ogg",
        "preloadEffect sounds/Fire01.ogg",    "preloadEffect sounds/Explode01.ogg",
        "preloadEffect sounds/Explode02.ogg", "preloadEffect sounds/N_Explode03.ogg",
    };
    EXPECT_EQ(got, want);
}

TEST_F(MusicTest, StreamControlsReachTheMusicOnly) {
    Music::playLevel_1_BgMusic();
    Music::pauseBackgroundMusic();
    EXPECT_TRUE(rec->musicPaused);
    Music::resumeBackgroundMusic();
    EXPECT_FALSE(rec->musicPaused);
    Music::stopBackgroundMusic(true);
    EXPECT_EQ(last().op, "stopMusic");
    EXPECT_EQ(rec->currentMusic, "");
    // Compares log sizes, since a call that does nothing leaves no entry to look at.
    const std::size_t before = rec->calls.size();
    Music::vibrate();
    EXPECT_EQ(rec->calls.size(), before) << "vibrate does nothing";
}

TEST_F(MusicTest, OptionTogglesMuteByVolume) {
    struct Case {
        void (*apply)(bool);
        bool on;
        float music, effects;
    };
    // Both volumes start at 0.5, a value no option sets, so an untouched volume can be told from a
    // changed one.
    Music::setBackgroundMusicVolume(0.5f);
    Music::setEffectVolume(0.5f);
    // The rows build on each other: the music volume of 1.0 in the last two is left over from the
    // second. Switching on sets a fixed level, 1.0 for music and 0.3 for effects, rather than
    // restoring the earlier 0.5.
    const Case cases[] = {
        {Music::applyMusicOption, false, 0.0f, 0.5f},
        {Music::applyMusicOption, true, 1.0f, 0.5f},
        {Music::applyEffectOption, false, 1.0f, 0.0f},
        {Music::applyEffectOption, true, 1.0f, 0.3f},
    };
    for (const Case& c : cases) {
        c.apply(c.on);
        EXPECT_FLOAT_EQ(rec->musicVolume, c.music);
        EXPECT_FLOAT_EQ(rec->effectsVolume, c.effects);
    }
    Music::applyEffectOption(false);
    Music::playClickEffect();
    EXPECT_EQ(last().op, "playEffect") << "a muted cue still plays";
}

} // namespace
