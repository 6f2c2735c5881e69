#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace platform {

// Music and effects through the page's Web Audio. Ogg files are decoded in the game
// (stb_vorbis), since not every browser decodes Ogg, and handed to the page as audio buffers.
// Browsers keep sound off until the player touches or clicks the page; the page's audio starts
// on that first gesture, and music asked for before it plays from then on. Like the desktop
// mixer: at most 16 effects at once (more are skipped), one music stream, two volumes.
// The page fetches the music after the menu's data; a track asked for before its file is there
// is remembered (with its loop and pause) and starts when the page reports new files.
class WebAudioBackend : public engine::AudioBackend {
public:
    static constexpr int kMaxEffects = 16;

    WebAudioBackend();
    ~WebAudioBackend() override;

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void setEffectsVolume(float volume) override;
    // The page wrote more files: the track waiting for its file starts if it is there now.
    void filesArrived();

private:
    // The page's buffer for a sound file, 0 when it is missing or not Ogg Vorbis (remembered).
    int buffer(const std::string& path);

    struct WaitingMusic {
        std::string path;
        bool loop = false;
        bool paused = false;
    };

    std::map<std::string, int> m_buffers;
    std::optional<WaitingMusic> m_waiting;
    int m_nextBuffer = 1;
    unsigned m_lastEffectId = 0;
};

} // namespace platform
