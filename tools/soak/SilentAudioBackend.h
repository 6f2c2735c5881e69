#pragma once
#include "engine/audio/AudioEngine.h"

// A sound device that plays nothing and keeps nothing but two counters. The recording backend
// keeps every call, which over hours of play is itself a growing heap.
class SilentAudioBackend final : public engine::AudioBackend {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override { ++m_musicStarts; }
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic() override {}
    void setMusicVolume(float) override {}
    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&, bool, float, float, float) override { return ++m_effects; }
    void setEffectsVolume(float) override {}

    unsigned effectsPlayed() const { return m_effects; }
    unsigned musicStarts() const { return m_musicStarts; }

private:
    unsigned m_effects = 0;
    unsigned m_musicStarts = 0;
};
