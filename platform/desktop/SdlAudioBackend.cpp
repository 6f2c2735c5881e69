#include "platform/desktop/SdlAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/FileUtils.h"

namespace platform {

namespace {

constexpr int kChannels = 16;

int mixerVolume(float volume) {
    if (!std::isfinite(volume)) return 0;
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "tessaro: no sound (%s)\n", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "tessaro: no sound (%s)\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    m_open = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (!m_open) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, m] : m_music)
        if (m) Mix_FreeMusic(m);
    for (auto& [path, c] : m_chunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

_Mix_Music* SdlAudioBackend::music(const std::string& path) {
    if (!m_open) return nullptr;
    auto it = m_music.find(path);
    if (it != m_music.end()) return it->second;
    const std::string file = engine::FileUtils::shared().fullPathForFilename(path);
    Mix_Music* loaded = file.empty() ? nullptr : Mix_LoadMUS(file.c_str());
    m_music[path] = loaded;  // a missing file is remembered as silence
    return loaded;
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& path) {
    if (!m_open) return nullptr;
    auto it = m_chunks.find(path);
    if (it != m_chunks.end()) return it->second;
    const std::string file = engine::FileUtils::shared().fullPathForFilename(path);
    Mix_Chunk* loaded = file.empty() ? nullptr : Mix_LoadWAV(file.c_str());
    m_chunks[path] = loaded;
    return loaded;
}

void SdlAudioBackend::preloadMusic(const std::string& path) { music(path); }

void SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    if (!m_open) return;
    Mix_HaltMusic();
    m_current.clear();
    Mix_Music* m = music(path);
    if (!m) return;
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
    // -1 repeats for ever; 1 plays once.
    if (Mix_PlayMusic(m, loop ? -1 : 1) == 0) m_current = path;
}

void SdlAudioBackend::pauseMusic() {
    if (m_open) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (m_open) Mix_ResumeMusic();
}

void SdlAudioBackend::stopMusic() {
    if (!m_open) return;
    Mix_HaltMusic();
    m_current.clear();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    m_musicVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (m_open) Mix_VolumeMusic(mixerVolume(m_musicVolume));
}

void SdlAudioBackend::preloadEffect(const std::string& path) { chunk(path); }

unsigned SdlAudioBackend::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
    Mix_Chunk* c = chunk(path);
    if (!c) return 0;
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy: this effect is skipped
    Mix_Volume(channel, mixerVolume(m_effectsVolume * (std::isfinite(gain) ? gain : 0.0f)));
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Full volume on both sides at the centre; the far side fades as the effect pans away.
    const auto left = Uint8(std::lround(255 * std::min(1.0f, 1.0f - p)));
    const auto right = Uint8(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    return ++m_lastEffectId;
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    m_effectsVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (m_open) Mix_Volume(-1, mixerVolume(m_effectsVolume));
}

bool SdlAudioBackend::isMusicPlaying() const { return m_open && Mix_PlayingMusic() != 0 && !m_current.empty(); }
bool SdlAudioBackend::isMusicPaused() const { return m_open && Mix_PausedMusic() != 0; }
int SdlAudioBackend::mixerMusicVolume() const { return m_open ? Mix_VolumeMusic(-1) : 0; }

} // namespace platform
