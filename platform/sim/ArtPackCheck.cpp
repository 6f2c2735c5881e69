#include "platform/sim/ArtPackCheck.h"

#include <filesystem>
#include <system_error>

#include "game/app/StartScene.h"

namespace platform::sim {

std::optional<std::string> ArtPackCheck::problem(const std::string& assetsDir) {
    const std::string advice = " (build the 'assets' target, pass --assets DIR, or --without-art to fly on empty boxes)";
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsDir, ec)) return "no art pack at '" + assetsDir + "'" + advice;
    for (const std::string& list : StartScene::frameLists())
        if (!std::filesystem::is_regular_file(std::filesystem::path(assetsDir) / list, ec))
            return "the art pack at '" + assetsDir + "' has no '" + list + "'" + advice;
    return std::nullopt;
}

} // namespace platform::sim
