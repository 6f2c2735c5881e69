#include "platform/headless/EngineSetup.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/assets/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/LocalDate.h"
#include "platform/headless/AppControl.h"
#include "platform/headless/DataPlaces.h"
#include "platform/host/DesktopHostBridge.h"


namespace platform {

std::string EngineSetup::assetsDir(const Options& options) {
    return options.assetsDir.empty() ? DataPlaces::find().assets : options.assetsDir;
}

std::string EngineSetup::resourcesDir() { return DataPlaces::find().resources; }

std::vector<std::string> EngineSetup::searchPaths(const Options& options) {
    return {assetsDir(options), resourcesDir()};
}

void EngineSetup::apply(const Options& options, int64_t defaultSeed) {
    // The thread that sets the engine up is the game's; a host answer from another one waits.
    engine::Director::shared().claimMainThread();
    AppControl::reset();
    engine::FileUtils::shared().setSearchPaths(searchPaths(options));

    std::error_code ec;
    if (!std::filesystem::is_directory(assetsDir(options), ec))
        std::fprintf(stderr,
                     "tessaro: no art pack at '%s' (build the 'assets' target or pass --assets DIR); "
                     "pictures and sounds will be missing\n",
                     assetsDir(options).c_str());

    if (!options.dataDir.empty()) engine::KeyValueStore::setSharedDirectory(options.dataDir);

    if (options.lang == "zh")
        engine::Device::setLanguageOverride(engine::LanguageType::Chinese);
    else if (options.lang == "en")
        engine::Device::setLanguageOverride(engine::LanguageType::English);
    else
        engine::Device::clearLanguageOverride();  // as the day below: each run keeps its own

    // Each run keeps to its own day: one given to an earlier run in this process is forgotten.
    if (options.today)
        LocalDate::setTodayOverride({options.today->year, options.today->month, options.today->day});
    else
        LocalDate::clearTodayOverride();

    engine::Random::shared().setSeed(options.seed.value_or(defaultSeed));
    engine::Random::fixClockSeed(options.seed);
    DesktopHostBridge::installFor(options);
}

} // namespace platform
