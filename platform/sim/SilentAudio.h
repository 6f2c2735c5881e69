#pragma once
#include <string>

#include "engine/audio/AudioEngine.h"

namespace platform::sim {

// Sound for missions nobody hears: takes every call and keeps nothing (the engine's default
// backend records each call, which a long simulation would pile up).
class SilentAudio final : public engine::AudioBackend {
public:
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void setEffectsVolume(float volume) override;
};

} // namespace platform::sim
