/*
 * Forwards volumes, clamped to 0..1, to the installed backend, and supplies a backend that logs
 * calls and mirrors the resulting music state instead of playing sound. The engine starts with
 * that recorder and gets a new one when null is installed, so m_backend is never null and the
 * forwarding calls need no check.
 */
#include "engine/audio/AudioEngine.h"

namespace engine {

namespace {

// NaN counts as silence rather than slipping through a clamp.
float clampVolume(float v) {
    if (!(v > 0.0f)) return 0.0f;
    // 1.7 gives 1.0, -0.2 gives 0.0 and 0.4 passes unchanged.
    return v < 1.0f ? v : 1.0f;
}

} // namespace

void RecordingAudioBackend::record(Call call) {
    // Long headless runs play hundreds of thousands of effects: keep the recent past only.
    if (calls.size() >= kMaxRecordedCalls) calls.erase(calls.begin(), calls.begin() + kMaxRecordedCalls / 2);
    // When full, the log drops its oldest 50000 entries at once, so the shifting cost falls on one
    // call in 50000 rather than on each.
    calls.push_back(std::move(call));
}

void RecordingAudioBackend::preloadMusic(const std::string& path) {
    record({"preloadMusic", path});
}

void RecordingAudioBackend::playMusic(const std::string& path, bool loop) {
    record({"playMusic", path, loop});
    currentMusic = path;
    musicLooping = loop;
    musicPaused = false;
}

void RecordingAudioBackend::pauseMusic() {
    record({"pauseMusic"});
    // Pausing with no track leaves the flag false, though the call is still logged.
    if (!currentMusic.empty()) musicPaused = true;
}

void RecordingAudioBackend::resumeMusic() {
    record({"resumeMusic"});
    musicPaused = false;
}

void RecordingAudioBackend::stopMusic() {
    record({"stopMusic"});
    currentMusic.clear();
    musicLooping = false;
    musicPaused = false;
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    // Clamped before recording, so the log holds the volume in effect, not the one requested.
    musicVolume = clampVolume(volume);
    record({"setMusicVolume", "", false, musicVolume});
}

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    record({"preloadEffect", path});
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool loop, float /*pitch*/,
                                           float /*pan*/, float gain) {
    record({"playEffect", path, loop, gain});
    return ++m_lastEffectId;
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    effectsVolume = clampVolume(volume);
    record({"setEffectsVolume", "", false, effectsVolume});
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
    // The engine keeps ownership; the pointer dangles after the next setBackend().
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
