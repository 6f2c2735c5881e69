#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/AppEntry.h"
#include "platform/sim/ReplayFile.h"
#include "platform/sim/TempFolder.h"

namespace platform::sim {

// What main() asks before the runtime's own command line is read: `tessaro sim ...` is run
// here to the end; `--replay FILE --verify` too; `--replay FILE` becomes the recorded game
// options; `--record FILE` is taken off the command line and wraps the game's application.
class SimDispatch {
public:
    SimDispatch(int argc, char** argv);
    explicit SimDispatch(std::vector<std::string> args);

    // The whole run happened here; main() returns exitCode().
    bool finished() const { return m_bFinished; }
    int exitCode() const { return m_nExitCode; }
    // The command line for the runtime's parser.
    const std::vector<std::string>& runtimeArgs() const { return m_args; }
    // The application the runtime runs: `game` itself, or wrapped to record or to replay.
    std::unique_ptr<Application> wrap(std::unique_ptr<Application> game);

    // The lines main()'s --help adds about sim, --record and --replay.
    static std::string usage(const std::string& program = "tessaro");

private:
    void dispatch();
    void runSim();
    bool takeOption(const std::string& name, std::string& value, const char* valueName = "FILE");
    bool takeSwitch(const std::string& name);
    void fail(const std::string& message, int code = 2);
    void prepareReplay(const ReplayFile& replay);
    void verifyReplay(const ReplayFile& replay);
    void prepareRecording();

    std::vector<std::string> m_args;
    bool m_bFinished = false;
    int m_nExitCode = 0;
    std::string m_record;
    std::string m_replay;
    std::vector<std::string> m_recordedArgs;
    std::string m_recordedRules;
    std::unique_ptr<TempFolder> m_replayStore;  // lives while the replay plays
};

} // namespace platform::sim
