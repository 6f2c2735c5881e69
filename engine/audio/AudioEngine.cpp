#include "engine/audio/AudioEngine.h"

namespace engine {

namespace {

// NaN counts as silence rather than slipping through a clamp.
float clampVolume(float v) {
    if (!(v > 0.0f)) return 0.0f;
    return v < 1.0f ? v : 1.0f;
}

} // namespace

void RecordingAudioBackend::preloadMusic(const std::string& path) {
    calls.push_back({"preloadMusic", path});
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    calls.push_back({"playMusic", path, loop});
    currentMusic = path;
    musicLooping = loop;
    musicPaused = false;
}

void RecordingAudioBackend::pauseMusic() {
    calls.push_back({"pauseMusic"});
    if (!currentMusic.empty()) musicPaused = true;
}

void RecordingAudioBackend::resumeMusic() {
    calls.push_back({"resumeMusic"});
    musicPaused = false;
}

void RecordingAudioBackend::stopMusic() {
    calls.push_back({"stopMusic"});
    currentMusic.clear();
    musicLooping = false;
    musicPaused = false;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    musicVolume = clampVolume(volume);
    calls.push_back({"setMusicVolume", "", false, musicVolume});
}

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    calls.push_back({"preloadEffect", path});
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop, float /*pitch*/,
                                           float /*pan*/, float gain) {
    calls.push_back({"playEffect", path, loop, gain});
    return ++m_lastEffectId;
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    effectsVolume = clampVolume(volume);
    calls.push_back({"setEffectsVolume", "", false, effectsVolume});
}

AudioEngine::AudioEngine() : m_backend(std::make_unique<RecordingAudioBackend>()) {}

AudioEngine& AudioEngine::shared() {
    static AudioEngine instance;
    return instance;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    m_backend = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

RecordingAudioBackend* AudioEngine::recording() {
    return dynamic_cast<RecordingAudioBackend*>(m_backend.get());
}

void AudioEngine::setBackgroundMusicVolume(float v) {
    m_musicVolume = clampVolume(v);
    m_backend->setMusicVolume(m_musicVolume);
}

void AudioEngine::setEffectsVolume(float v) {
    m_effectsVolume = clampVolume(v);
    m_backend->setEffectsVolume(m_effectsVolume);
}

} // namespace engine
