/*
 * Drives the SDL sound backend without real sound hardware, through SDL's dummy driver and through
 * a driver name that cannot open. The fixture writes a short WAV into a temporary directory and
 * makes that the single search path, so "tone.wav" is found and other names are not. Each test
 * sets the driver variable before it constructs the backend. The backend is a local of the test,
 * so it is gone before TearDown shuts SDL down.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/assets/FileUtils.h"
#include "platform/desktop/SdlAudioBackend.h"

namespace fs = std::filesystem;
using platform::SdlAudioBackend;

namespace {

// Half a second of a quiet tone as 16-bit mono PCM WAV.
void writeWav(const fs::path& path) {
    // This gives 11025 samples of two bytes, 22050 bytes in all.
    const uint32_t rate = 22050, samples = rate / 2, bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8
    // for the data header, then the samples. Here it is 22086.
    u32(36 + bytes);
    out << "WAVEfmt ";
    // In order: chunk length, PCM, one channel, sample rate, bytes per second, bytes per sample
    // frame, bits per sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    // The value passes through int16_t first, so negative samples keep their two's complement bits
    // when written as unsigned.
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t(int16_t(1000 * std::sin(i * 0.1))));
}

class AudioBackend : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessaro-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        writeWav(dir / "tone.wav");
        // FileUtils is shared by the whole process, so its paths are kept here and put back in
        // TearDown for later tests.
        savedPaths = engine::FileUtils::shared().searchPaths();
        engine::FileUtils::shared().setSearchPaths({dir.string()});
    }
    void TearDown() override {
        engine::FileUtils::shared().setSearchPaths(savedPaths);
        fs::remove_all(dir);
        // Shutting SDL down lets the next test's driver choice take effect when audio is opened
        // again.
        SDL_Quit();
    }

    fs::path dir;
    std::vector<std::string> savedPaths;
};

} // namespace

TEST_F(AudioBackend, MusicPlaysPausesResumesAndStops) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioBackend audio;
    if (!audio.isOpen()) GTEST_SKIP() << "SDL's dummy sound driver is not available";

    audio.playMusic("tone.wav", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "tone.wav");
    audio.pauseMusic();
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPaused());
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    // Stopping also clears the name, so an empty name goes with no music.
    EXPECT_EQ(audio.currentMusic(), "");

    audio.playMusic("tone.wav", false);
    EXPECT_TRUE(audio.isMusicPlaying());
    // A missing piece stops the old one and plays nothing.
    audio.playMusic("sounds/missing.ogg", true);
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(AudioBackend, VolumesAreClampedAndEffectsMayBeMissing) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioBackend audio;
    if (!audio.isOpen()) GTEST_SKIP() << "SDL's dummy sound driver is not available";

    // The mixer counts from 0 to 128, so 0.5 becomes 64. Values outside 0..1 are clamped, and NAN,
    // which fails every ordered comparison, has to end as 0 too.
    const struct {
        float volume;
        int mixer;
    } volumes[] = {{0.5f, 64}, {1.0f, 128}, {7.0f, 128}, {-1.0f, 0}, {NAN, 0}};
    for (const auto& v : volumes) {
        audio.setMusicVolume(v.volume);
        EXPECT_EQ(audio.mixerMusicVolume(), v.mixer) << v.volume;
    }
    audio.setEffectsVolume(0.8f);
    // Playing the same file twice must give two different handles, and 0 is kept for "nothing was
    // played".
    const unsigned first = audio.playEffect("tone.wav", false, 1, 0.5f, 1);
    const unsigned second = audio.playEffect("tone.wav", false, 1, 0, 1);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(audio.playEffect("sounds/missing.ogg", false, 1, 0, 1), 0u);
}

TEST_F(AudioBackend, WithoutASoundDeviceEverythingIsSilent) {
    // No driver has this name, so opening fails. The calls below must still return normally and
    // leave nothing playing.
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioBackend audio;
    EXPECT_FALSE(audio.isOpen());
    audio.playMusic("tone.wav", true);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.setMusicVolume(0.3f);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.playEffect("tone.wav", false, 1, 0, 1), 0u);
}
