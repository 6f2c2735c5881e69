#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What a sound device must do: one music stream and short effects.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

// Records every call; the default backend and the one tests read back.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Call {
        std::string op;    // "preloadMusic", "playMusic", "pauseMusic", ...
        std::string path;  // file, when the call has one
        bool loop = false;
        float value = 0;   // volume for the volume calls, gain for playEffect
    };

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void setEffectsVolume(float volume) override;

    // The most recent calls, oldest first; at most kMaxRecordedCalls are kept.
    static constexpr size_t kMaxRecordedCalls = 100000;
    std::vector<Call> calls;
    std::string currentMusic;  // "" when stopped
    bool musicLooping = false;
    bool musicPaused = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

private:
    void record(Call call);
    unsigned m_lastEffectId = 0;  // playEffect returns 1, 2, 3, ...
};

// The process-wide audio player; forwards to the installed backend.
class AudioEngine {
public:
    static AudioEngine& shared();

    // Installs a backend (the engine keeps it). Passing null installs a fresh recording one.
    // The new backend starts at its own volumes: install it before setting them.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *m_backend; }
    // The installed backend if it is a recording one, else null.
    RecordingAudioBackend* recording();

    void preloadBackgroundMusic(const std::string& path) { m_backend->preloadMusic(path); }
    void playBackgroundMusic(const std::string& path, bool loop) { m_backend->playMusic(path, loop); }
    void pauseBackgroundMusic() { m_backend->pauseMusic(); }
    void resumeBackgroundMusic() { m_backend->resumeMusic(); }
    void stopBackgroundMusic() { m_backend->stopMusic(); }
    void setBackgroundMusicVolume(float v);
    float backgroundMusicVolume() const { return m_musicVolume; }
    void preloadEffect(const std::string& path) { m_backend->preloadEffect(path); }
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f) {
        return m_backend->playEffect(path, loop, pitch, pan, gain);
    }
    void setEffectsVolume(float v);
    float effectsVolume() const { return m_effectsVolume; }

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> m_backend;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
};

} // namespace engine
