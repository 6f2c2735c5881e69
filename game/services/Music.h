#pragma once

// The game's one way to sound: a cue per operation over the engine's audio player.
// An option that is off mutes by volume; the cues keep playing.
class Music {
public:
    static constexpr float kMusicVolumeOn = 1.0f;
    static constexpr float kEffectVolumeOn = 0.3f;

    static void playMainUIBgMusic();
    static void playLevel_1_BgMusic();
    static void playBoss_1_BgMusic();
    // The warning track replaces the running music and plays once.
    static void playWarnEffect();

    static void playClickEffect();
    static void playItemEffect();
    static void playFireEffect();
    static void playExplode1Effect();
    static void playExplode2Effect();
    static void playExplode3Effect();

    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    // Stops the stream without releasing it; the argument is not used.
    static void stopBackgroundMusic(bool release = false);
    static void setBackgroundMusicVolume(float volume);
    static void setEffectVolume(float volume);
    static void vibrate();
    static void preloadResouse();

    // The volume rule of the settings toggles: on gives the start-up volume, off silence.
    static void applyMusicOption(bool on);
    static void applyEffectOption(bool on);
};
