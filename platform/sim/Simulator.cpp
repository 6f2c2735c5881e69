#include "platform/sim/Simulator.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "game/app/AppDelegate.h"
#include "game/battle/CGameLayer.h"
#include "game/data/CGlobalData.h"
#include "platform/headless/AppControl.h"
#include "platform/headless/EngineSetup.h"
#include "platform/headless/StepLoop.h"
#include "platform/sim/ArtPackCheck.h"
#include "platform/sim/Autopilot.h"
#include "platform/sim/BattleView.h"
#include "platform/sim/MissionObserver.h"
#include "platform/sim/MissionReport.h"
#include "platform/sim/PilotHand.h"
#include "platform/sim/ReplayRecorder.h"
#include "platform/sim/RulesDigest.h"
#include "platform/sim/SilentAudio.h"
#include "platform/sim/TraceSink.h"

namespace platform::sim {

namespace {

// Frames a mission may spend beyond its battle-time limit (pauses under an offer stop the clock).
constexpr uint64_t kSpareFrames = 60 * 60;


double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void applyRefit(CGlobalData& data, const Refit& refit) {
    data.m_nPlayerArmor = refit.armor;
    data.m_nPlayerAttack = refit.attack;
    data.m_nPlayerBouns = refit.bonus;
    data.saveFighterConfigure();
}

} // namespace

Simulator::Simulator(SimOptions options) : m_options(std::move(options)), m_documentsDir(EngineSetup::resourcesDir()) {}

Simulator::Simulator(SimOptions options, std::string documentsDir)
    : m_options(std::move(options)), m_documentsDir(std::move(documentsDir)) {}

std::optional<std::string> Simulator::artProblem(const std::string& assetsDir, bool withoutArt) {
    if (withoutArt) return std::nullopt;
    Options runtime;
    runtime.assetsDir = assetsDir;
    return ArtPackCheck::problem(EngineSetup::assetsDir(runtime));
}

bool Simulator::prepareDocuments(std::string& error) {
    if (auto problem = artProblem(m_options.assetsDir, m_options.withoutArt)) {
        error = *problem;
        return false;
    }
    m_documents = std::make_unique<FlightDocuments>();
    if (!m_documents->prepare(m_options.config, m_options.levels, error)) return false;
    m_documentsDir = m_documents->dir();
    return true;
}

Options Simulator::missionOptions(int level, int64_t seed, const std::string& storeDir) const {
    Options options;
    options.headless = true;
    options.level = level;
    options.plane = m_options.plane;
    options.seed = seed;
    options.dataDir = storeDir;
    options.noAds = !m_options.ads;
    options.assetsDir = m_options.assetsDir;
    return options;
}

std::vector<std::string> Simulator::missionArgs(int level, int64_t seed) const {
    std::vector<std::string> args = {"--headless", "--level", std::to_string(level), "--plane",
                                     std::to_string(m_options.plane), "--seed", std::to_string(seed)};
    if (!m_options.ads) args.push_back("--no-ads");
    if (!m_options.assetsDir.empty()) args.insert(args.end(), {"--assets", m_options.assetsDir});
    return args;
}

void Simulator::pace(uint64_t frames, double startSeconds) const {
    if (m_options.speed <= 0) return;
    const double due = startSeconds + static_cast<double>(frames) * StepLoop::kStep / m_options.speed;
    const double wait = due - wallSeconds();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// Steers and watches the launched battle until its results are counted (or it is called off).
// The pilot and the observer let go of the battle's nodes on return, before the battle goes.
void Simulator::flyBattle(MissionStats& stats, TraceSink* trace) const {
    engine::Director& director = engine::Director::shared();
    StepLoop loop(std::nullopt, false, true);
    PilotHand hand(loop.touches());
    Autopilot pilot(Autopilot::Tuning{}, m_options.pilot, static_cast<uint64_t>(stats.seed));
    BattleEyes eyes;
    MissionObserver observer(stats, trace);
    const uint64_t frameLimit = static_cast<uint64_t>(m_options.maxTime / StepLoop::kStep) + kSpareFrames;
    const double start = wallSeconds();
    bool watching = false;  // a video was asked for; the offer stays up until it ends
    while (!observer.finished()) {
        if (const CGameLayer* layer = CGameLayer::getInstance()) {
            const BattleView view = eyes.look(*layer, StepLoop::kStep);
            PilotMove move;
            const bool offered = view.reviveOffered || view.bombOffered;
            if (offered && m_options.acceptRevives) {
                if (!watching) move.tap = view.reviveOffered ? view.watchButton : view.bombWatchButton;
                watching = true;
            } else if (view.bombOffered) {
                move.tap = view.bombDeclineButton;
            } else if (m_options.pilot.flies) {
                move = pilot.decide(view, StepLoop::kStep);
            } else if (view.reviveOffered) {
                move.tap = view.declineButton;
            }
            if (!offered) watching = false;
            hand.apply(move, director.getEventDispatcher());
        }
        loop.step();
        observer.afterStep(loop.stepsDone());
        if (m_options.bosses > 0 && stats.bossesBeaten >= m_options.bosses) {
            observer.callOff(loop.stepsDone(), "stopped");
            break;
        }
        if (stats.battleTime > m_options.maxTime || loop.stepsDone() >= frameLimit || AppControl::quitRequested()) {
            observer.callOff(loop.stepsDone(), "timeout");
            break;
        }
        pace(loop.stepsDone(), start);
    }
}

MissionStats Simulator::fly(int level, int run, int64_t seed, TraceSink* trace, bool record) {
    TempFolder store("tessaro-sim-store");
    return flyIn(store.path(), level, run, seed, trace, record, false);
}

MissionStats Simulator::flyOver(const std::string& storeDir, int level, int run, int64_t seed) {
    return flyIn(storeDir, level, run, seed, nullptr, false, true);
}

MissionStats Simulator::flyIn(const std::string& storeDir, int level, int run, int64_t seed, TraceSink* trace,
                              bool record, bool storeLivesOn) {
    MissionStats stats;
    stats.run = run;
    stats.seed = seed;
    stats.level = level;
    stats.plane = m_options.plane;

    engine::Director& director = engine::Director::shared();
    director.reset();
    const Options options = missionOptions(level, seed, storeDir);
    EngineSetup::apply(options, seed);
    engine::AudioEngine::shared().setBackend(std::make_unique<SilentAudio>());
    CGlobalData* data = CGlobalData::resetForTests(storeDir, m_documentsDir);
    if (!storeLivesOn && m_options.refit) applyRefit(*data, *m_options.refit);

    std::unique_ptr<Application> game = std::make_unique<AppDelegate>();
    ReplayRecorder* recorder = nullptr;
    if (record) {
        auto wrapped = std::make_unique<ReplayRecorder>(std::move(game), m_options.record, missionArgs(level, seed),
                                                        RulesDigest::of(std::vector<std::string>{m_documentsDir}));
        recorder = wrapped.get();
        game = std::move(wrapped);
    }
    game->applicationDidFinishLaunching(options);

    flyBattle(stats, trace);
    // A store that lives on is left the way a player leaves: the results' button, which also
    // opens the next mission after a win.
    if (storeLivesOn)
        if (CGameLayer* layer = CGameLayer::getInstance()) layer->backMainCallback(nullptr);
    if (recorder) recorder->finish();
    game.reset();
    director.reset();
    StepLoop::setStepHook({});
    return stats;
}

int Simulator::run(std::FILE* out, std::FILE* err) {
    std::string error;
    if (!prepareDocuments(error)) {
        std::fprintf(err, "tessaro sim: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<TraceSink> trace;
    if (!m_options.trace.empty()) {
        trace = std::make_unique<TraceSink>(m_options.trace);
        if (!trace->ok()) {
            std::fprintf(err, "tessaro sim: cannot write the trace '%s'\n", m_options.trace.c_str());
            return 1;
        }
    }
    if (!m_options.record.empty()) {
        std::FILE* probe = std::fopen(m_options.record.c_str(), "w");
        if (!probe) {
            std::fprintf(err, "tessaro sim: cannot write the replay '%s'\n", m_options.record.c_str());
            return 1;
        }
        std::fclose(probe);
    }
    const bool progress = !m_options.json && ::isatty(::fileno(err));
    const int total = m_options.runs * static_cast<int>(m_options.levels.size());
    std::vector<MissionStats> runs;
    const double start = wallSeconds();
    for (int level : m_options.levels) {
        for (int i = 0; i < m_options.runs; ++i) {
            const bool record = runs.empty() && !m_options.record.empty();
            runs.push_back(fly(level, static_cast<int>(runs.size()) + 1, m_options.seed + i, trace.get(), record));
            if (!m_options.json) {
                std::fputs(MissionReport::runTable(runs.back()).c_str(), out);
                std::fputc('\n', out);
                std::fflush(out);
            }
            if (progress) {
                const double spent = wallSeconds() - start;
                const double rate = spent > 0 ? static_cast<double>(runs.size()) / spent : 0.0;
                std::fprintf(err, "\rsim: %zu/%d runs, %.1f missions/s ", runs.size(), total, rate);
                std::fflush(err);
            }
        }
    }
    if (progress) std::fputc('\n', err);
    std::fputs(m_options.json ? MissionReport::json(runs).c_str() : MissionReport::summaryTable(runs).c_str(), out);
    return 0;
}

} // namespace platform::sim
