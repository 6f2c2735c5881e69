#include "platform/sim/SimDispatch.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/headless/CommandLine.h"
#include "platform/headless/EngineSetup.h"
#include "platform/sim/Campaign.h"
#include "platform/sim/CampaignOptions.h"
#include "platform/sim/ReplayFile.h"
#include "platform/sim/ReplayRecorder.h"
#include "platform/sim/ReplayRunner.h"
#include "platform/sim/RulesDigest.h"
#include "platform/sim/SimOptions.h"
#include "platform/sim/Simulator.h"
#include "platform/sim/Sweep.h"
#include "platform/sim/SweepMerge.h"
#include "platform/sim/SweepOptions.h"

namespace platform::sim {

namespace {

int64_t clockSeed() {
    return int64_t(std::chrono::steady_clock::now().time_since_epoch().count() ^ std::time(nullptr));
}

bool hasFlag(const std::vector<std::string>& args, const std::string& name) {
    for (const std::string& arg : args)
        if (arg == name || arg.rfind(name + "=", 0) == 0) return true;
    return false;
}

} // namespace

SimDispatch::SimDispatch(int argc, char** argv) : SimDispatch(std::vector<std::string>(argv + 1, argv + argc)) {}

SimDispatch::SimDispatch(std::vector<std::string> args) : m_args(std::move(args)) { dispatch(); }

void SimDispatch::fail(const std::string& message, int code) {
    std::fprintf(stderr, "tessaro: %s\n", message.c_str());
    m_bFinished = true;
    m_nExitCode = code;
}

bool SimDispatch::takeOption(const std::string& name, std::string& value, const char* valueName) {
    bool found = false;
    for (size_t i = 0; i < m_args.size();) {
        const std::string& arg = m_args[i];
        if (arg.rfind(name + "=", 0) == 0) {
            value = arg.substr(name.size() + 1);
            m_args.erase(m_args.begin() + static_cast<long>(i));
            found = true;
        } else if (arg == name && i + 1 < m_args.size()) {
            value = m_args[i + 1];
            m_args.erase(m_args.begin() + static_cast<long>(i), m_args.begin() + static_cast<long>(i) + 2);
            found = true;
        } else if (arg == name) {
            value.clear();
            m_args.erase(m_args.begin() + static_cast<long>(i));
            found = true;
        } else {
            ++i;
        }
    }
    if (found && value.empty()) {
        fail(name + " needs a value: " + valueName);
        return false;
    }
    return true;
}

bool SimDispatch::takeSwitch(const std::string& name) {
    bool found = false;
    for (size_t i = 0; i < m_args.size();) {
        if (m_args[i] == name) {
            found = true;
            m_args.erase(m_args.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    return found;
}

void SimDispatch::dispatch() {
    if (!m_args.empty() && m_args.front() == "sim") {
        runSim();
        return;
    }
    if (!takeOption("--record", m_record) || !takeOption("--replay", m_replay)) return;
    const bool verify = takeSwitch("--verify");
    if (verify && m_replay.empty()) return fail("--verify needs --replay FILE");
    if (!m_record.empty() && !m_replay.empty()) return fail("--record and --replay cannot be used together");
    if (!m_replay.empty()) {
        std::string error;
        std::optional<ReplayFile> replay = ReplayFile::load(m_replay, &error);
        if (!replay) return fail(error);
        if (verify) return verifyReplay(*replay);
        return prepareReplay(*replay);
    }
    if (!m_record.empty()) prepareRecording();
}

// The player's own options, after the replay's; they decide where the game reads and writes.
void SimDispatch::prepareReplay(const ReplayFile& replay) {
    m_replayStore = std::make_unique<TempFolder>("tessaro-replay-store");
    if (!m_replayStore->ok() || !ReplayRunner::restoreStore(replay, m_replayStore->path()))
        return fail("cannot prepare a store folder for the replay");
    std::vector<std::string> args = ReplayRunner::playbackArgs(m_replay, replay, m_replayStore->path(), false);
    args.insert(args.end(), m_args.begin(), m_args.end());
    m_args = std::move(args);
    const CommandLine::Result parsed = CommandLine::parse(m_args);
    if (parsed.outcome == CommandLine::Outcome::Run)
        ReplayRunner::compareRules(m_replay, replay, EngineSetup::searchPaths(parsed.options), stderr);
}

void SimDispatch::verifyReplay(const ReplayFile& replay) {
    ReplayRunner::Rules rules;
    if (!takeOption("--assets", rules.assetsDir, "DIR") || !takeOption("--config", rules.config)) return;
    if (!m_args.empty())
        return fail("--verify takes only --assets DIR and --config FILE besides the replay, not '" + m_args.front() + "'");
    m_bFinished = true;
    m_nExitCode = ReplayRunner::verify(m_replay, replay, rules, stdout, stderr);
}

void SimDispatch::prepareRecording() {
    for (const std::string& arg : m_args)
        if (arg.find('\n') != std::string::npos) return fail("--record cannot keep an option with a line break in it");
    // The runtime would pick a seed of its own that the replay could not know.
    if (!hasFlag(m_args, "--seed")) m_args.insert(m_args.end(), {"--seed", std::to_string(clockSeed())});
    std::FILE* probe = std::fopen(m_record.c_str(), "w");
    if (!probe) return fail("cannot write the replay '" + m_record + "'");
    std::fclose(probe);
    m_recordedArgs = m_args;
    // The ConfigData the runtime will give the game; a command line it refuses records nothing.
    m_recordedRules = RulesDigest::of(EngineSetup::searchPaths(CommandLine::parse(m_args).options));
}

// `sim --campaign` and `sim --sweep` have tables of their own; both parse alike.
template <class CommandLine, class Runner>
int runMode(const std::vector<std::string>& args) {
    const auto parsed = CommandLine::parse(args);
    switch (parsed.outcome) {
    case CommandLine::Outcome::Help: std::fputs(CommandLine::usage().c_str(), stdout); return 0;
    case CommandLine::Outcome::Error:
        std::fprintf(stderr, "tessaro sim: %s\n\n%s", parsed.message.c_str(), CommandLine::usage().c_str());
        return 2;
    case CommandLine::Outcome::Run: break;
    }
    Runner runner(parsed.options);
    return runner.run(stdout, stderr);
}

void SimDispatch::runSim() {
    const std::vector<std::string> args(m_args.begin() + 1, m_args.end());
    const int modes = hasFlag(args, "--campaign") + hasFlag(args, "--sweep") + hasFlag(args, "--merge");
    if (modes > 0) {
        m_bFinished = true;
        if (modes > 1) return fail("sim takes one of --campaign, --sweep and --merge, not both");
        if (hasFlag(args, "--campaign"))
            m_nExitCode = runMode<CampaignCommandLine, Campaign>(args);
        else if (hasFlag(args, "--sweep"))
            m_nExitCode = runMode<SweepCommandLine, Sweep>(args);
        else
            m_nExitCode = runMode<SweepMerge, SweepMerge>(args);
        return;
    }
    const SimCommandLine::Result parsed = SimCommandLine::parse(args);
    m_bFinished = true;
    switch (parsed.outcome) {
    case SimCommandLine::Outcome::Help:
        std::fputs(SimCommandLine::usage().c_str(), stdout);
        m_nExitCode = 0;
        return;
    case SimCommandLine::Outcome::Error:
        std::fprintf(stderr, "tessaro sim: %s\n\n%s", parsed.message.c_str(), SimCommandLine::usage().c_str());
        m_nExitCode = 2;
        return;
    case SimCommandLine::Outcome::Run: break;
    }
    Simulator simulator(parsed.options);
    m_nExitCode = simulator.run(stdout, stderr);
}

std::unique_ptr<Application> SimDispatch::wrap(std::unique_ptr<Application> game) {
    if (!m_record.empty())
        return std::make_unique<ReplayRecorder>(std::move(game), m_record, m_recordedArgs, m_recordedRules);
    if (!m_replay.empty()) return std::make_unique<ReplayPlayback>(std::move(game));
    return game;
}

std::string SimDispatch::usage(const std::string& program) {
    return "\nSimulation and replays:\n"
           "  " + program + " sim --level N [...]   fly missions headless with the autopilot (" + program +
           " sim --help)\n"
           "  " + program + " sim --campaign [...]  play the whole game from a fresh store (" + program +
           " sim --campaign --help)\n"
           "  " + program + " sim --sweep [...]     every level x plane x refit on worker processes, with a heat map\n"
           "  " + program + " sim --merge [...]     put the shards of a sweep together (" + program + " sim --merge --help)\n"
           "  --record FILE           with any options: write the seed, the game options (--level, --plane,\n"
           "                          --seed, --lang, --today, --no-ads, --screen), the digest of the ConfigData,\n"
           "                          every touch and key and a digest of the game every 300 frames to FILE\n"
           "  --replay FILE           play a recorded session back (on screen when there is one); a replay\n"
           "                          holding anything but game options is refused\n"
           "  --replay FILE --verify  play it headless at full speed; exit 1 at the first digest that differs;\n"
           "                          says first when it was recorded on other rules than these\n"
           "    [--assets DIR]        with the ConfigData of this art pack, as the game reads it\n"
           "    [--config FILE]       with this ConfigData\n";
}

} // namespace platform::sim
