#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Options.h"

namespace platform {

// Points the engine's services at what the options ask for, the same way in every runtime:
// search paths (art pack, then our documents), store folder, language, the sign-in calendar's
// day, random seed, and a clean quit flag. Sound and pictures are the runtime's business.
class EngineSetup {
public:
    // `defaultSeed` when --seed is absent.
    static void apply(const Options& options, int64_t defaultSeed);

    // Art pack folder (--assets, else found by DataPlaces), then the documents folder.
    static std::vector<std::string> searchPaths(const Options& options);
    static std::string assetsDir(const Options& options);
    static std::string resourcesDir();
};

} // namespace platform
