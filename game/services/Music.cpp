#include "game/services/Music.h"

#include <string>

#include "engine/audio/AudioEngine.h"

namespace {

constexpr const char* kMainUIMusic = "sounds/MainUI.ogg";
constexpr const char* kLevelMusic = "sounds/Level01.ogg";
constexpr const char* kBossMusic = "sounds/Boss01.ogg";
constexpr const char* kWarning = "sounds/Warning.ogg";
constexpr const char* kClick = "sounds/Click_01.ogg";
constexpr const char* kItem = "sounds/Item01.ogg";
constexpr const char* kFire = "sounds/Fire01.ogg";
constexpr const char* kExplode1 = "sounds/Explode01.ogg";
constexpr const char* kExplode2 = "sounds/Explode02.ogg";
constexpr const char* kExplode3 = "sounds/N_Explode03.ogg";

constexpr const char* kPreloadedMusic[] = {kMainUIMusic, kBossMusic, kLevelMusic, kWarning};
constexpr const char* kPreloadedEffects[] = {kClick, kItem, kFire, kExplode1, kExplode2, kExplode3};

engine::AudioEngine& audio() { return engine::AudioEngine::shared(); }

void playMusic(const char* file, bool loop) { audio().playBackgroundMusic(file, loop); }

// Effects play once at pitch 1, pan 0, gain 1: their loudness is the effect volume alone.
// The names are made once; one made per shot or hit would cost an allocation each time.
void playEffect(const std::string& file) { audio().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

enum EffectSound { kClickSound, kItemSound, kFireSound, kExplode1Sound, kExplode2Sound, kExplode3Sound };

const std::string& effectName(EffectSound which) {
    static const std::string names[] = {kClick, kItem, kFire, kExplode1, kExplode2, kExplode3};
    return names[which];
}

} // namespace

void Music::playMainUIBgMusic() { playMusic(kMainUIMusic, true); }
void Music::playLevel_1_BgMusic() { playMusic(kLevelMusic, true); }
void Music::playBoss_1_BgMusic() { playMusic(kBossMusic, true); }
void Music::playWarnEffect() { playMusic(kWarning, false); }

void Music::playClickEffect() { playEffect(effectName(kClickSound)); }
void Music::playItemEffect() { playEffect(effectName(kItemSound)); }
void Music::playFireEffect() { playEffect(effectName(kFireSound)); }
void Music::playExplode1Effect() { playEffect(effectName(kExplode1Sound)); }
void Music::playExplode2Effect() { playEffect(effectName(kExplode2Sound)); }
void Music::playExplode3Effect() { playEffect(effectName(kExplode3Sound)); }

void Music::pauseBackgroundMusic() { audio().pauseBackgroundMusic(); }
void Music::resumeBackgroundMusic() { audio().resumeBackgroundMusic(); }
void Music::stopBackgroundMusic(bool /*release*/) { audio().stopBackgroundMusic(); }
void Music::setBackgroundMusicVolume(float volume) { audio().setBackgroundMusicVolume(volume); }
void Music::setEffectVolume(float volume) { audio().setEffectsVolume(volume); }
void Music::vibrate() {}

void Music::preloadResouse() {
    for (const char* file : kPreloadedMusic) audio().preloadBackgroundMusic(file);
    for (const char* file : kPreloadedEffects) audio().preloadEffect(file);
}

void Music::applyMusicOption(bool on) { setBackgroundMusicVolume(on ? kMusicVolumeOn : 0.0f); }
void Music::applyEffectOption(bool on) { setEffectVolume(on ? kEffectVolumeOn : 0.0f); }
