#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/soak/EndlessSoak.h"

int main(int argc, char** argv) {
    EndlessSoak::Settings settings;
    settings.gameSeconds = argc > 1 ? std::atof(argv[1]) * 60.0 : 600.0;
    settings.plane = argc > 2 ? std::atoi(argv[2]) : 0;
    std::string dir = "/tmp/soak-XXXXXX";
    mkdtemp(dir.data());
    settings.storeDir = dir;
    settings.assetsDir = TESSARO_ASSETS_DIR;
    settings.resourcesDir = TESSARO_RESOURCES_DIR;
    EndlessSoak soak(settings);
    auto t0 = std::chrono::steady_clock::now();
    const SoakFigures& f = soak.run([&](const SoakFigures& s) {
        const CycleFigures& c = s.cycles.back();
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("cycle %zu boss %d at %.0f s: live end %ld low %ld high %ld rss %lld kB (wall %.1f s)\n",
                    s.cycles.size(), c.bossLevel, c.endedAt, c.liveAtEnd, c.liveLow, c.liveHigh,
                    (long long)c.residentKb, wall);
        std::fflush(stdout);
    });
    std::printf("frames %llu stopped '%s' peak %ld final %ld before %ld start %ld after %ld lives lost %d\n",
                (unsigned long long)f.frames, f.stoppedEarly.c_str(), f.livePeak, f.liveFinal, f.liveBeforeBattle,
                f.liveAtStart, f.liveAfterTeardown, f.livesLost);
    std::filesystem::remove_all(dir);
}
