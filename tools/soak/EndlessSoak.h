#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "tools/soak/SoakFigures.h"

class CGameLayer;
class SilentAudioBackend;
namespace engine {
class Scene;
}

// Flies the endless level (8) headless in fixed 1/60 s steps for a span of game time and
// measures objects alive and resident memory per boss cycle. It steers nothing: the plane
// stays where it arrives and fires on its own; the harness keeps it alive through the game's
// own means, an iron curtain renewed before it runs out and the lives kept topped up. A boss
// the plane cannot reach from there (the level-7 carrier's outer drones) is finished with the
// super-bomb button once its fight has lasted too long, the stock refilled when empty.
class EndlessSoak {
public:
    static constexpr int kLevel = 8;
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr float kShieldSeconds = 60.0f;
    static constexpr float kShieldRenewAfter = 30.0f;
    static constexpr double kBossPatience = 150.0;  // seconds of boss fight before bombs help
    static constexpr double kBombEvery = 2.0;       // seconds between two presses then
    // Far below any real cycle (waves until the boss time, then the fight): room for the
    // records of this many cycles is taken before anything is measured.
    static constexpr double kShortestCycleSeconds = 120.0;

    struct Settings {
        double gameSeconds = 10.0 * 3600.0;
        int64_t seed = 1;
        int plane = 0;
        std::string storeDir;  // an existing folder for the progress store
        std::string assetsDir;
        std::string resourcesDir;
        double leakCheckEverySeconds = 3600.0;  // game time between leak checks (sanitizer builds)
    };

    explicit EndlessSoak(Settings settings);
    ~EndlessSoak();
    EndlessSoak(const EndlessSoak&) = delete;
    EndlessSoak& operator=(const EndlessSoak&) = delete;

    // Builds the engine's services, the store and the battle.
    void start();
    // One frame: keep the plane alive, step, measure. False once the battle has left endless
    // play (then `figures().stoppedEarly` says why).
    bool step();
    // start(), steps until the time is up or the battle stops, then tears the battle down.
    // `progress` hears every finished cycle.
    const SoakFigures& run(const std::function<void(const SoakFigures&)>& progress = {});
    // Releases the battle scene and counts what is still alive.
    void tearDown();

    const SoakFigures& figures() const { return m_figures; }
    CGameLayer* battle() const;

private:
    void keepPlaneAlive();
    void bombALingeringBoss();
    void measure();
    void closeCycle();
    void runLeakCheckWhenDue();
    bool stillInEndlessPlay();

    Settings m_settings;
    SoakFigures m_figures;
    engine::RefPtr<engine::Scene> m_scene;
    SilentAudioBackend* m_audio = nullptr;  // owned by the audio engine
    int m_lastState = 0;
    double m_bossSince = 0;  // game seconds when the current boss fight began
    double m_nextBomb = 0;
    int m_lastLives = 0;
    long m_cycleLow = 0;
    long m_cycleHigh = 0;
    int64_t m_cycleHeapAtLow = 0;
    double m_nextLeakCheck = 0;
    bool m_started = false;
};
